// The free-agent page in headless Chromium, on a site diamax-site writes from a generated season:
// the position filter, every sort heading in both directions (each table by its own headings,
// pitchers' H, ER, BB, ERA and Ratio lowest first), the rate columns' qualified rule and the
// control that includes everyone, the pages of rows, the links to one player's row, older links
// (#pos=SS&sort=HR), hashes naming no column, position or player of the page (ignored), tap
// targets, no script error and no serious axe-core violation.
//
//   node free_agents_check.js DIAMAX_SITE SEASON_GENERATOR
'use strict';

const path = require('path');
const {check, openPage, run, same, seriousViolations, showHash} = require('./lib');
const {makeSite} = require('./sites');

const kWeeks = 10; // the generated season's weeks, all played
const kPageRows = 50;

// What each numeric heading's first click shows first: 'high' or 'low'.
const kFirst = {
  batters: {AB: 'high', H: 'high', HR: 'high', RBI: 'high', SB: 'high', Avg: 'high'},
  pitchers: {IP: 'high', W: 'high', Sv: 'high', ERA: 'low', Ratio: 'low', ER: 'low', BB: 'low',
             H: 'low'},
};

// The least a player needs to be ranked by a rate column: at-bats, or outs (IP holds outs).
function qualifier(table, column) {
  if (table === 'batters' && column === 'Avg') return {column: 'AB', least: 2 * kWeeks};
  if (table === 'pitchers' && (column === 'ERA' || column === 'Ratio')) {
    return {column: 'IP', least: 3 * kWeeks};
  }
  return null;
}

// The free agents' numbers in the order the page should show them.
function expected(data, table, {column = '', reverse = false, pos = '', everyone = false} = {}) {
  const rows = data[table];
  let order = rows.id.map((_, i) => i);
  if (pos) order = order.filter((i) => data.positions[rows.Pos[i]].split(' ').includes(pos));
  const rule = column ? qualifier(table, column) : null;
  if (rule && !everyone) order = order.filter((i) => rows[rule.column][i] >= rule.least);
  if (column) {
    const sign = (kFirst[table][column] === 'low') !== reverse ? 1 : -1;
    order.sort((a, b) => sign * (rows[column][a] - rows[column][b]) || a - b);
  }
  return order.map((i) => rows.id[i]);
}

// The page's data as its script reads it, with each free agent's number.
async function freeAgentData(page) {
  return page.evaluate(() => {
    const data = JSON.parse(document.getElementById('free-agent-data').textContent);
    for (const rows of [data.batters, data.pitchers]) {
      rows.id = [];
      for (let r = 0; r < rows.runs.length; r += 2) {
        for (let k = 0; k < rows.runs[r + 1]; ++k) rows.id.push(rows.runs[r] + k);
      }
    }
    return data;
  });
}

async function shown(page, table) {
  return page.evaluate((id) => ({
    ids: Array.from(document.querySelectorAll(`#${id} tbody tr`), (tr) => Number(tr.id.slice(7))),
    status: document.querySelector(`#${id} .pager-status`).textContent,
    sorted: Array.from(document.querySelectorAll(`#${id} thead th[aria-sort]`),
                       (th) => `${th.getAttribute('data-col')} ${th.getAttribute('aria-sort')}`),
    toolsShown: !document.querySelector(`#${id} .fa-tools`).hidden,
  }), table);
}

// Clicks what `selector` names and waits until the new hash is shown and painted.
async function clickAndWait(page, selector) {
  await page.evaluate(async (s) => {
    const changed = new Promise((r) => window.addEventListener('hashchange', r, {once: true}));
    document.querySelector(s).click();
    await changed;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  }, selector);
}

function status(from, to, total) { return `Rows ${from}\u2013${to} of ${total.toLocaleString('en-US')}`; }

async function noErrors(page, what) {
  const caught = await page.evaluate(() => document.getElementById('script-errors').textContent);
  check(page.scriptErrors.length === 0 && caught === '',
        `${what}: no script error (${page.scriptErrors.concat(caught ? [caught] : []).join('; ')})`);
}

async function axeClean(page, what) {
  const found = await seriousViolations(page);
  check(found.length === 0, `${what}: axe-core finds no serious violation: ${found.join('; ')}`);
}

// Hashes whose values name no column, position or free agent of the page, each with the hash
// that must show the same: none, or the known values beside them. Names an object inherits
// (__proto__, toString ...) once broke the sort, a name not quite a position emptied the tables.
const kHostileHashes = [
  ['sort=-__proto__', ''],
  ['sort=__proto__', ''],
  ['sort=toString', ''],
  ['sort=constructor', ''],
  ['sort=-constructor', ''],
  ['sort=hasOwnProperty', ''],
  ['psort=-toString', ''],
  ['psort=valueOf', ''],
  ['pos=__proto__', ''],
  ['pos=S', ''],
  ['player=', ''],
  // Before a known value, the unknown one does not hide it.
  ['sort=__proto__&sort=HR', 'sort=HR'],
  ['pos=toString&pos=SS&psort=constructor&psort=ERA', 'pos=SS&psort=ERA'],
];

// What the page shows: both tables' rows, counts, sort marks and rate controls, the marked row,
// the chosen position.
function pageState(page) {
  return page.evaluate(() => ({
    tables: ['batters', 'pitchers'].map((id) => ({
      ids: Array.from(document.querySelectorAll(`#${id} tbody tr`), (tr) => tr.id),
      status: document.querySelector(`#${id} .pager-status`).textContent,
      caption: document.querySelector(`#${id} caption`).textContent,
      sorted: Array.from(document.querySelectorAll(`#${id} thead th[aria-sort]`),
                         (th) => `${th.getAttribute('data-col')} ${th.getAttribute('aria-sort')}`),
      tools: document.querySelector(`#${id} .fa-tools`).hidden,
      everyone: document.querySelector(`#${id} .fa-everyone`).checked,
    })),
    marked: Array.from(document.querySelectorAll('tr.target'), (tr) => tr.id),
    position: Array.from(document.querySelectorAll('#filter a[aria-current]'), (a) => a.textContent),
  }));
}

async function checkHostileHashes(page) {
  for (const [hash, like] of kHostileHashes) {
    await showHash(page, like);
    const want = await pageState(page);
    const errors = page.scriptErrors.length;
    await showHash(page, hash);
    const got = await pageState(page);
    const told = got.tables.map((t) => `${t.status}, ${t.caption}`).join('; ');
    check(same(got, want), `#${hash} shows what ${like ? '#' + like : 'no hash'} shows: ${told}; ` +
          `marked ${got.marked}; position ${got.position}`);
    check(page.scriptErrors.length === errors,
          `#${hash}: no script error (${page.scriptErrors.slice(errors).join('; ')})`);
  }
  await showHash(page, '');
}

async function checkSorts(page, data) {
  for (const table of ['batters', 'pitchers']) {
    const other = table === 'batters' ? 'pitchers' : 'batters';
    const before = await shown(page, other);
    for (const column of Object.keys(kFirst[table])) {
      for (const reverse of [false, true]) {
        await clickAndWait(page, `#${table} th[data-col="${column}"] button`);
        const want = expected(data, table, {column, reverse});
        const got = await shown(page, table);
        const what = `${table} sorted by ${column}${reverse ? ', turned round' : ''}`;
        check(same(got.ids, want.slice(0, kPageRows)), `${what}: the first page shows the rows ` +
              `in order (${got.ids.slice(0, 5)} ... against ${want.slice(0, 5)} ...)`);
        check(got.status === status(1, Math.min(kPageRows, want.length), want.length),
              `${what}: ${got.status}`);
        const low = (kFirst[table][column] === 'low') !== reverse;
        check(same(got.sorted, [`${column} ${low ? 'ascending' : 'descending'}`]),
              `${what}: aria-sort ${got.sorted}`);
        check(got.toolsShown === Boolean(qualifier(table, column)),
              `${what}: the include-everyone control shows only for a rate column`);
      }
    }
    const after = await shown(page, other);
    check(same(before.ids, after.ids) && same(before.sorted, after.sorted),
          `the ${table}' headings leave the ${other} as they were`);
  }
  // Text columns: in the browser's collation order, and turned round.
  for (const [table, column] of [['batters', 'Player'], ['pitchers', 'Team'], ['batters', 'Pos']]) {
    for (const reverse of [false, true]) {
      await clickAndWait(page, `#${table} th[data-col="${column}"] button`);
      const ordered = await page.evaluate((id, col, back) => {
        const collator = new Intl.Collator(undefined, {numeric: true});
        const texts = Array.from(document.querySelectorAll(`#${id} tbody [data-col="${col}"]`),
                                 (cell) => cell.textContent);
        return texts.length > 1 &&
            texts.every((t, i) => i === 0 || (back ? -1 : 1) * collator.compare(texts[i - 1], t) <= 0);
      }, table, column, reverse);
      check(ordered, `${table} sorted by ${column}${reverse ? ', turned round' : ''}: in order`);
    }
  }
}

async function checkQualified(page, data, url) {
  for (const [table, column, key] of [['batters', 'Avg', 'all'], ['pitchers', 'ERA', 'pall'],
                                      ['pitchers', 'Ratio', 'pall']]) {
    const rule = qualifier(table, column);
    const rows = data[table];
    const below = rows.id.filter((_, i) => rows[rule.column][i] < rule.least).length;
    check(below > 0, `the generated season has ${table} below the minimum for ${column}`);
    const sortKey = table === 'batters' ? 'sort' : 'psort';
    const view = await openPage(page.browser(), `${url}#${sortKey}=${column}`);
    const ranked = expected(data, table, {column});
    let got = await shown(view, table);
    check(same(got.ids, ranked.slice(0, kPageRows)) && ranked.length === rows.id.length - below,
          `${column} ranks only the qualified ${table}: ${got.status}, ${below} left out`);
    await clickAndWait(view, `#${table} .fa-everyone`);
    const everyone = expected(data, table, {column, everyone: true});
    got = await shown(view, table);
    check(view.url().includes(`${key}=1`), `including everyone is kept in the address: ${view.url()}`);
    check(same(got.ids, everyone.slice(0, kPageRows)) && got.status.endsWith(` of ${everyone.length}`),
          `${column} with everyone ranks all ${everyone.length} ${table}: ${got.status}`);
    await axeClean(view, `${column}, everyone included`);
    await clickAndWait(view, `#${table} .fa-everyone`);
    got = await shown(view, table);
    check(same(got.ids, ranked.slice(0, kPageRows)), `${column}: leaving everyone out again`);
    await noErrors(view, `${column} rule`);
    await view.close();
  }
  // The rule is stated on the page.
  const text = await page.evaluate(() => document.body.innerText);
  check(text.includes('at least 2 at-bats per week played: 20 at-bats after week 10'),
        'the page states the batters\' rule');
  check(text.includes('at least one inning (3 outs) per week played: 10 innings after week 10'),
        'the page states the pitchers\' rule');
}

async function checkFilter(browser, data, url) {
  // An older link: both the filter and the sort.
  const page = await openPage(browser, `${url}#pos=SS&sort=HR`);
  let want = expected(data, 'batters', {column: 'HR', pos: 'SS'});
  let got = await shown(page, 'batters');
  check(want.length > 0 && same(got.ids, want.slice(0, kPageRows)),
        `#pos=SS&sort=HR shows the batters at SS by falling HR: ${got.status}`);
  const positions = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#batters tbody tr'), (tr) => tr.getAttribute('data-pos')));
  check(positions.every((p) => p.split(' ').includes('SS')), 'every row shown at SS plays SS');
  const pitchers = await shown(page, 'pitchers');
  check(same(pitchers.ids, expected(data, 'pitchers', {pos: 'SS'}).slice(0, kPageRows)),
        `#pos=SS filters the pitchers too: ${pitchers.status}`);
  await axeClean(page, '#pos=SS&sort=HR');
  await clickAndWait(page, '#filter a[data-pos="OF"]');
  check(page.url().endsWith('#pos=OF&sort=HR'), `a position link keeps the sort: ${page.url()}`);
  want = expected(data, 'batters', {column: 'HR', pos: 'OF'});
  got = await shown(page, 'batters');
  check(same(got.ids, want.slice(0, kPageRows)), `#pos=OF&sort=HR: ${got.status}`);
  const current = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#filter a[aria-current]'), (a) => a.textContent));
  check(same(current, ['OF']), `the chosen position is marked: ${current}`);
  await noErrors(page, 'the filter');
  await page.close();

  // An older link sorting by a column only pitchers have.
  const legacy = await openPage(browser, `${url}#sort=ERA`);
  got = await shown(legacy, 'pitchers');
  check(same(got.ids, expected(data, 'pitchers', {column: 'ERA'}).slice(0, kPageRows)),
        '#sort=ERA sorts the pitchers by ERA');
  check(same((await shown(legacy, 'batters')).ids, data.batters.id.slice(0, kPageRows)),
        '#sort=ERA leaves the batters in the written order');
  // A batters' sort then keeps the pitchers' order.
  await clickAndWait(legacy, '#batters th[data-col="HR"] button');
  check(same((await shown(legacy, 'batters')).ids, expected(data, 'batters', {column: 'HR'}).slice(0, kPageRows)) &&
        same((await shown(legacy, 'pitchers')).ids, expected(data, 'pitchers', {column: 'ERA'}).slice(0, kPageRows)),
        `after #sort=ERA a batters' sort keeps the pitchers by ERA: ${legacy.url()}`);
  await legacy.close();
}

async function checkPagesAndTargets(browser, data, url) {
  const page = await openPage(browser, url);
  let got = await shown(page, 'batters');
  check(same(got.ids, data.batters.id.slice(0, kPageRows)) &&
        got.status === status(1, kPageRows, data.batters.id.length),
        `the first page of batters in the written order: ${got.status}`);
  await page.evaluate(async () => {
    const next = Array.from(document.querySelectorAll('#batters .pager button'))
      .find((b) => b.textContent === 'Next');
    next.click();
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  });
  got = await shown(page, 'batters');
  check(same(got.ids, data.batters.id.slice(kPageRows, 2 * kPageRows)) &&
        got.status === status(kPageRows + 1, 2 * kPageRows, data.batters.id.length),
        `Next shows the second page: ${got.status}`);
  await noErrors(page, 'the pages');
  await page.close();

  // A link to one player's row turns to his page and marks it.
  for (const [table, at] of [['batters', 2 * kPageRows + 17], ['pitchers', 5]]) {
    const number = data[table].id[at];
    const view = await openPage(browser, `${url}#player=${number}`);
    const found = await view.evaluate((n) => {
      const row = document.getElementById(`player-${n}`);
      return row ? {target: row.classList.contains('target'), focused: document.activeElement === row,
                    name: row.cells[0].textContent} : null;
    }, number);
    check(found && found.target && found.focused && found.name === data[table].Player[at],
          `#player=${number} shows and marks ${data[table].Player[at]}: ${JSON.stringify(found)}`);
    await noErrors(view, `#player=${number}`);
    await view.close();
  }
}

async function checkPhone(browser, url) {
  const page = await openPage(browser, `${url}#pos=SS`, 390, 844);
  const small = await page.evaluate(() =>
    Array.from(document.querySelectorAll('table.free-agents th button, nav.pager button, #filter a'))
      .map((b) => b.getBoundingClientRect())
      .filter((r) => r.width < 24 || r.height < 24)
      .map((r) => `${r.width.toFixed(0)}x${r.height.toFixed(0)}`));
  check(small.length === 0, `every sort, page and position control is 24 px or more: ${small}`);
  await axeClean(page, '#pos=SS on a phone');
  await noErrors(page, 'a phone');
  await page.close();
}

run('free_agents_check', async (browser) => {
  const site = makeSite(process.argv.slice(2));
  const url = `file://${path.join(site.folder, 'free-agents.html')}`;
  const page = await openPage(browser, url);
  check(await page.evaluate(() => document.documentElement.getAttribute('data-script')) === 'ready',
        'the script ran to its end');
  const data = await freeAgentData(page);
  check(data.weeks === kWeeks, `the data counts ${data.weeks} weeks played`);
  check(data.batters.id.length > 2 * kPageRows && data.pitchers.id.length > kPageRows,
        'the season has more than one page of each');
  await axeClean(page, 'the page as it opens');
  await checkHostileHashes(page);
  await checkSorts(page, data);
  await axeClean(page, 'after the sorts');
  await checkQualified(page, data, url);
  await noErrors(page, 'the sorts');
  await page.close();
  await checkFilter(browser, data, url);
  await checkPagesAndTargets(browser, data, url);
  await checkPhone(browser, url);
});
