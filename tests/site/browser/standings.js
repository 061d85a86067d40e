// The standings tables of index.html and the week pages fit: at 1280 px every column, Total
// included, lies inside the window without scrolling; on a 390 px phone the place, team and total
// stay in view however far the category columns are scrolled. Each points heading reads as its
// category's points. Ties show as ties at both widths: values that print alike at their
// decimals but score apart show more decimals, each whole in its cell, and shared places read
// "T6". At 1280 px the last week of index.html's places by week is in view, or its box scrolls
// to it.
//   node standings.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const {check, openPage, run} = require('./lib.js');
const {makeSites} = require('./sites.js');

const kCategories = ['Avg', 'HR', 'RBI', 'SB', 'W', 'Sv', 'ERA', 'Ratio'];
const kDecimals = [3, 0, 0, 0, 0, 0, 3, 3];

// The rows of the standings tables as the page shows them: each team's place, the texts of its
// eight values and whether each value's text fits its cell.
function shownRows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('table.standings')).map(
      (table) => Array.from(table.querySelectorAll('tbody tr')).map((tr) => {
        // The values are the plain cells after the place.
        const values = Array.from(tr.cells).filter((c) => c.tagName === 'TD' && c.cellIndex > 0 &&
                                                         c.className === '');
        return {
          code: tr.querySelector('.team .code').textContent,
          place: tr.cells[0].textContent.trim(),
          values: values.map((c) => c.textContent.trim()),
          whole: values.every((c) => c.scrollWidth <= c.clientWidth + 0.5),
        };
      })));
}

// What `shown` (one table's rows) must hold for the rows of standings.json: where rows print a
// category's value alike but score apart, more decimals that differ as their points do, within
// half a unit of the file's figure; otherwise the file's figure itself. A place shared by
// another row reads "T" and the place. Returns the faults found.
function tieFaults(shown, rows) {
  const faults = [];
  const byTeam = new Map(shown.map((r) => [r.code, r]));
  for (const row of rows) {
    const got = byTeam.get(row.team);
    if (!got) {
      faults.push(`no row of ${row.team}`);
      continue;
    }
    const shared = rows.some((r) => r !== row && r.place === row.place);
    if (got.place !== (shared ? 'T' : '') + row.place) {
      faults.push(`${row.team}'s place ${got.place}, not ${shared ? 'T' : ''}${row.place}`);
    }
    if (!got.whole) faults.push(`${row.team}: a value cut in its cell`);
    kCategories.forEach((c, k) => {
      const text = got.values[k] || '';
      const decimals = (text.split('.')[1] || '').length;
      const alike = rows.filter((r) => r[c] === row[c]);
      const apart = alike.some((r) => r[`${c}_pts`] !== row[`${c}_pts`]);
      if (!apart) {
        if (decimals !== kDecimals[k] || Number(text) !== row[c]) {
          faults.push(`${row.team}'s ${c} ${text}, not ${row[c]}`);
        }
        return;
      }
      if (decimals <= kDecimals[k] ||
          Math.abs(Number(text) - row[c]) > 0.5 * 10 ** -kDecimals[k] + 1e-9) {
        faults.push(`${row.team}'s ${c} ${text} does not tell ${row[c]} apart`);
      }
      for (const other of alike) {
        const otherText = (byTeam.get(other.team) || {values: []}).values[k];
        const tied = other[`${c}_pts`] === row[`${c}_pts`];
        if (other !== row && (otherText === text) !== tied) {
          faults.push(`${c} of ${row.team} (${text}) and ${other.team} (${otherText}): ` +
                      (tied ? 'tied but shown apart' : 'apart but shown alike'));
        }
      }
    });
  }
  return faults;
}

// Checks the ties of every standings table of a page of week `week`.
async function checkTies(page, site, week, where) {
  const tables = await shownRows(page);
  ['ytd', 'week'].forEach((scope, i) => {
    const rows = site.json.rows.filter((r) => r.scope === scope && r.week === week);
    const faults = tieFaults(tables[i] || [], rows);
    check(faults.length === 0, `${where}: ties in the ${scope} table: ${faults.slice(0, 4).join('; ')}`);
  });
}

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
      const week = name === 'week-1.html' ? 1 : weeks;
      const wide = await openPage(browser, site.url(name), 1280, 800);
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
      await checkTies(wide, site, week, `${where} at 1280 px`);
      if (name === 'index.html') {
        // The last week of the places by week: in view, or its box scrolls to it.
        const last = await wide.evaluate(() => {
          const table = document.querySelector('#places table.places');
          const box = table.parentElement;
          const cell = () => table.querySelector('thead tr').lastElementChild.getBoundingClientRect();
          const inView = (r) => r.left >= 0 && r.right <= document.documentElement.clientWidth + 0.5;
          if (inView(cell())) return {shown: true, scrolled: false};
          const scrolls = /auto|scroll/.test(getComputedStyle(box).overflowX);
          box.scrollLeft = box.scrollWidth;
          return {shown: scrolls && inView(cell()), scrolled: true};
        });
        check(last.shown, `${where}: at 1280 px the last week of the places by week is ` +
              (last.scrolled ? 'cut, and its box does not scroll to it' : 'cut'));
      }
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
      await scrollAll(phone, 'start');
      await checkTies(phone, site, week, `${where} at 390 px`);
      check(phone.scriptErrors.length === 0, `${where}: script errors ${phone.scriptErrors}`);
      await phone.close();
    }
  }
});
