// The standings tables of index.html and the week pages fit: at 1280 px every column, Total
// included, lies inside the window without scrolling; on a 390 px phone the place, team and total
// stay in view however far the category columns are scrolled. Each points heading reads as its
// category's points.
//   node standings.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const {check, openPage, run} = require('./lib.js');
const {makeSites} = require('./sites.js');

// Every cell's box of every standings table, and each table's scroll box, as the page lays them
// out now: [{caption, scrolls, cells: [{text, left, right, column}]}].
function boxes(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('table.standings')).map((table) => {
    const box = table.parentElement;
    return {
      caption: table.caption ? table.caption.textContent : '',
      scrolls: box.scrollWidth > box.clientWidth + 1,
      cells: Array.from(table.querySelectorAll('tr')).flatMap((row) =>
        Array.from(row.cells).map((cell) => {
          const r = cell.getBoundingClientRect();
          const kind = cell.cellIndex === 0 ? 'place'
              : cell.classList.contains('team') ? 'team'
              : cell.classList.contains('total') ? 'total' : 'other';
          return {text: cell.textContent.trim(), left: r.left, right: r.right, kind};
        })),
    };
  }));
}

async function scrollAll(page, where) {
  await page.evaluate((where) => {
    for (const table of document.querySelectorAll('table.standings')) {
      const box = table.parentElement;
      box.scrollLeft = where === 'end' ? box.scrollWidth : where === 'middle' ? box.scrollWidth / 3 : 0;
    }
  }, where);
}

run('standings', async (browser) => {
  for (const site of makeSites(process.argv.slice(2))) {
    const weeks = site.json.weeks.length;
    for (const name of ['index.html', 'week-1.html', `week-${weeks}.html`]) {
      const where = `${site.name}, ${name}`;
      const wide = await openPage(browser, site.url(name), 1280, 900);
      const width = await wide.evaluate(() => document.documentElement.clientWidth);
      const tables = await boxes(wide);
      check(tables.length === 2, `${where}: two standings tables, found ${tables.length}`);
      for (const table of tables) {
        check(!table.scrolls, `${where}: "${table.caption}" scrolls sideways at 1280 px`);
        const out = table.cells.filter((c) => c.left < 0 || c.right > width + 0.5);
        check(out.length === 0, `${where}: at 1280 px "${table.caption}" has cells outside the ` +
              `window: ${out.slice(0, 3).map((c) => c.text).join(', ')}`);
        check(table.cells.some((c) => c.kind === 'total' && c.text === 'Total'),
              `${where}: "${table.caption}" has its Total column`);
      }
      // The points headings: "Pts" to the eye, the category's points to a screen reader.
      const headings = await wide.evaluate(() => Array.from(
          document.querySelectorAll('table.standings th.pts')).map((th) => {
        const shown = th.querySelector('[aria-hidden="true"]');
        const read = th.querySelector('.vh');
        return {
          shown: shown ? shown.textContent : '',
          read: read && read.getBoundingClientRect().width <= 1 ? read.textContent : '',
        };
      }));
      const categories = ['Avg', 'HR', 'RBI', 'SB', 'W', 'Sv', 'ERA', 'Ratio'];
      check(headings.length === 16 &&
            headings.every((h, i) => h.shown === 'Pts' && h.read === `${categories[i % 8]} points`),
            `${where}: the points headings read as their categories' points`);
      const scoped = await wide.evaluate(() => ({
        headings: document.querySelectorAll('table.standings thead th:not([scope="col"])').length,
        rows: Array.from(document.querySelectorAll('table.standings tbody tr')).every(
            (tr) => tr.querySelector('th[scope="row"].team') !== null),
      }));
      check(scoped.headings === 0 && scoped.rows,
            `${where}: column headings scoped, each row headed by its team`);
      await wide.close();

      const phone = await openPage(browser, site.url(name), 390, 844);
      const screen = await phone.evaluate(() => document.documentElement.clientWidth);
      check(await phone.evaluate(() => document.documentElement.scrollWidth) <= screen,
            `${where}: the page itself does not scroll sideways on a phone`);
      for (const position of ['start', 'middle', 'end']) {
        await scrollAll(phone, position);
        for (const table of await boxes(phone)) {
          check(table.scrolls, `${where}: on a phone the category columns of "${table.caption}" ` +
                'scroll');
          const kept = table.cells.filter((c) => c.kind !== 'other');
          const out = kept.filter((c) => c.left < -0.5 || c.right > screen + 0.5);
          check(kept.length > 0 && out.length === 0,
                `${where}: on a phone, scrolled to the ${position}, "${table.caption}" has place, ` +
                `team or total out of view: ${out.slice(0, 3).map((c) => c.text).join(', ')}`);
        }
      }
      check(phone.scriptErrors.length === 0, `${where}: script errors ${phone.scriptErrors}`);
      await phone.close();
    }
  }
});
