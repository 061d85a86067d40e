// Printed, the standings and team tables show every column: in print media, at the width of a
// landscape A4 or Letter page within its margins, no cell of them lies outside the page. The race
// chart stays with its heading: the section may not break, its heading keeps to what follows,
// and heading, note, chart and legend together are no taller than the page.
//   node print.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const {check, openPage, run} = require('./lib.js');
const {makeSites} = require('./sites.js');

// Letter in landscape is 11 in wide, A4 297 mm; less margins of 10 mm each side, at 96 px an inch.
const kPageWidth = Math.floor(Math.min(11 * 96, (297 / 25.4) * 96) - 2 * (10 / 25.4) * 96);
// And 8.5 in or 210 mm high.
const kPageHeight = Math.floor(Math.min(8.5 * 96, (210 / 25.4) * 96) - 2 * (10 / 25.4) * 96);

run('print', async (browser) => {
  for (const site of makeSites(process.argv.slice(2))) {
    const weeks = site.json.weeks.length;
    for (const file of ['index.html', `week-${Math.max(1, weeks - 1)}.html`, ...site.teamPages]) {
      const where = `${site.name}, ${file}`;
      const page = await openPage(browser, site.url(file), kPageWidth, 900);
      await page.emulateMediaType('print');
      const tables = await page.evaluate(() => {
        const width = document.documentElement.clientWidth;
        return Array.from(document.querySelectorAll(
            'table.standings, table.roster, table.summary')).map((table) => ({
          caption: table.caption ? table.caption.textContent : table.className,
          out: Array.from(table.querySelectorAll('th, td')).filter((cell) => {
            const box = cell.getBoundingClientRect();
            return box.left < -0.5 || box.right > width + 0.5;
          }).map((cell) => cell.textContent.trim()),
        }));
      });
      check(tables.length > 0, `${where}: tables to print`);
      for (const table of tables) {
        check(table.out.length === 0, `${where}: printed, "${table.caption}" cuts ` +
              `${table.out.slice(0, 4).join(', ')}`);
      }
      const landscape = await page.evaluate(() => Array.from(document.styleSheets).some((sheet) =>
        Array.from(sheet.cssRules).some((rule) => rule.type === CSSRule.PAGE_RULE &&
                                                  /landscape/.test(rule.style.size))));
      check(landscape, `${where}: the style sheet prints in landscape`);
      if (file === 'index.html') {
        const race = await page.evaluate(() => {
          const section = document.getElementById('race');
          const heading = section.querySelector('h2');
          const figure = section.querySelector('figure');
          return {
            section: getComputedStyle(section).breakInside,
            heading: getComputedStyle(heading).breakAfter,
            figure: getComputedStyle(figure).breakInside,
            height: figure.getBoundingClientRect().bottom - heading.getBoundingClientRect().top,
          };
        });
        check(race.section === 'avoid' && race.heading === 'avoid' && race.figure === 'avoid',
              `${where}: printed, the race may break from its heading (section ${race.section}, ` +
              `heading ${race.heading}, chart ${race.figure})`);
        check(race.height <= kPageHeight, `${where}: printed, the race with its heading is ` +
              `${Math.round(race.height)} px tall, more than a page's ${kPageHeight}`);
      }
      await page.close();
    }
  }
});
