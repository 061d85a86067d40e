// The free-agent page in headless Chromium, on a site diamax-site writes from a generated season:
// the default order by Value (the mean over every team, highest first), Value for one team
// (#for=CODE) and the picker that chooses it, the spans of recent weeks (#span=4) and the figures
// and orders they give, the position filter and the table it hides, every sort heading in both
// directions (each table by its own headings, pitchers' H, ER, BB, ERA and Ratio lowest first), the
// rate columns' qualified rule, its note and the control that includes everyone, the pagers above
// and below the table, the links to one player's row and to his page, older links
// (#pos=SS&sort=HR), hashes naming no column, position, team, span or player of the page (ignored),
// the sorted column and the name in view on a phone, the printed list, tap targets, no script error
// and no serious axe-core violation.
//
//   node free_agents_check.js DIAMAX_SITE SEASON_GENERATOR
'use strict';

const path = require('path');
const {check, openPage, run, same, seriousViolations, showHash} = require('./lib');
const {makeSite} = require('./sites');

const kWeeks = 10; // the generated season's weeks, all played
const kPageRows = 50;

// What each numeric heading's first click shows first: 'high' or 'low'. Value comes last, so that
// its first click follows another column's and sorts highest first.
const kFirst = {
  batters: {AB: 'high', H: 'high', HR: 'high', RBI: 'high', SB: 'high', Avg: 'high', Value: 'high'},
  pitchers: {IP: 'high', W: 'high', Sv: 'high', ERA: 'low', Ratio: 'low', ER: 'low', BB: 'low',
             H: 'low', Value: 'high'},
};

// The least a player needs to be ranked by a rate column over `weeks` weeks: at-bats, or outs (IP
// holds outs).
function qualifier(table, column, weeks = kWeeks) {
  if (table === 'batters' && column === 'Avg') return {column: 'AB', least: 2 * weeks};
  if (table === 'pitchers' && (column === 'ERA' || column === 'Ratio')) {
    return {column: 'IP', least: 3 * weeks};
  }
  return null;
}

// The figures of a column in a span of weeks ('' the season), or the values to a team (-1 their
// sum over every team, which orders as the mean does).
function keys(data, table, column, {span = '', team = -1} = {}) {
  const rows = data[table];
  if (column === 'Value') {
    if (team >= 0) return data.values[table][team];
    return rows.id.map((_, i) => data.values[table].reduce((sum, list) => sum + list[i], 0));
  }
  if (!span) return rows[column];
  const at = data.recent.spans.findIndex((s) => String(s.weeks) === span);
  return data.recent[table][at][column];
}

function spanWeeks(data, span) {
  if (!span) return kWeeks;
  const s = data.recent.spans.find((x) => String(x.weeks) === span);
  return s.last - s.first + 1;
}

// The free agents' numbers in the order the page should show them: equal values in the written
// order, by Value in the order of names; by a rate, those without its base last.
function expected(data, table, {column = 'Value', reverse = false, pos = '', everyone = false,
  span = '', team = -1} = {}) {
  const rows = data[table];
  let order = rows.id.map((_, i) => i);
  if (pos) order = order.filter((i) => data.positions[rows.Pos[i]].split(' ').includes(pos));
  const rule = qualifier(table, column, spanWeeks(data, span));
  const base = rule ? keys(data, table, rule.column, {span}) : null;
  if (rule && !everyone) order = order.filter((i) => base[i] >= rule.least);
  if (column === 'Player') {
    order.sort((a, b) => (reverse ? -1 : 1) * (rows.names[a] - rows.names[b]));
  } else if (column) {
    const values = keys(data, table, column, {span, team});
    const sign = (kFirst[table][column] === 'low') !== reverse ? 1 : -1;
    const tie = column === 'Value' ? (a, b) => rows.names[a] - rows.names[b] : (a, b) => a - b;
    order.sort((a, b) => sign * (values[a] - values[b]) || tie(a, b));
    if (base) order = order.filter((i) => base[i] > 0).concat(order.filter((i) => base[i] === 0));
  }
  return order.map((i) => rows.id[i]);
}

// The mean of a player's values over every team, as the page shows it: one decimal, halves away
// from 0.
function meanText(data, table, row) {
  const lists = data.values[table];
  const halves = lists.reduce((sum, list) => sum + list[row], 0);
  // toFixed rounds a half away from 0, and a mean that ends in 5 after its first decimal is
  // exact in binary: 6 teams, 3 half points make 0.25.
  const text = (halves / (2 * lists.length)).toFixed(1);
  return text === '-0.0' ? '0.0' : text;
}

// The page's data as its script reads it, with each free agent's number, and the scripts beside
// it.
async function freeAgentData(page) {
  return page.evaluate(() => {
    const data = JSON.parse(document.getElementById('free-agent-data').textContent);
    for (const rows of [data.batters, data.pitchers]) {
      rows.id = [];
      for (let r = 0; r < rows.runs.length; r += 2) {
        for (let k = 0; k < rows.runs[r + 1]; ++k) rows.id.push(rows.runs[r] + k);
      }
    }
    data.values = window.diamaxFreeAgentValues;
    data.recent = window.diamaxFreeAgentRecent;
    data.links = window.diamaxFreeAgentLinks;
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
    ruleShown: !document.querySelector(`#${id} .rule`).hidden,
    hidden: document.getElementById(id).hidden,
  }), table);
}

// The texts of one column of the rows shown.
async function cells(page, table, column) {
  return page.evaluate((id, col) => Array.from(
    document.querySelectorAll(`#${id} tbody [data-col="${col}"]`), (cell) => cell.textContent),
  table, column);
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

// Hashes whose values name no column, position, team, span or free agent of the page, each with
// the hash that must show the same: none, or the known values beside them. Names an object
// inherits (__proto__, toString ...) once broke the sort, a name not quite a position emptied the
// tables.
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
  ['for=__proto__', ''],
  ['for=toString', ''],
  ['span=constructor', ''],
  ['span=3', ''],
  ['sort=-__proto__&psort=toString&pos=constructor&for=__proto__', ''],
  // Before a known value, the unknown one does not hide it.
  ['sort=__proto__&sort=HR', 'sort=HR'],
  ['pos=toString&pos=SS&psort=constructor&psort=ERA', 'pos=SS&psort=ERA'],
  ['span=__proto__&span=2', 'span=2'],
];

// What the page shows: both tables' rows, counts, sort marks and rate controls, the marked row,
// the chosen position, span and team.
function pageState(page) {
  return page.evaluate(() => ({
    tables: ['batters', 'pitchers'].map((id) => ({
      ids: Array.from(document.querySelectorAll(`#${id} tbody tr`), (tr) => tr.id),
      values: Array.from(document.querySelectorAll(`#${id} tbody [data-col="Value"]`),
                         (td) => td.textContent),
      status: document.querySelector(`#${id} .pager-status`).textContent,
      caption: document.querySelector(`#${id} caption`).textContent,
      sorted: Array.from(document.querySelectorAll(`#${id} thead th[aria-sort]`),
                         (th) => `${th.getAttribute('data-col')} ${th.getAttribute('aria-sort')}`),
      tools: document.querySelector(`#${id} .fa-tools`).hidden,
      everyone: document.querySelector(`#${id} .fa-everyone`).checked,
      hidden: document.getElementById(id).hidden,
    })),
    marked: Array.from(document.querySelectorAll('tr.target'), (tr) => tr.id),
    position: Array.from(document.querySelectorAll('#filter a[aria-current]'), (a) => a.textContent),
    span: Array.from(document.querySelectorAll('.fa-spans button[aria-pressed="true"]'),
                     (b) => b.textContent),
    team: document.getElementById('fa-for').value,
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
          `marked ${got.marked}; position ${got.position}; span ${got.span}; team ${got.team}`);
    check(page.scriptErrors.length === errors,
          `#${hash}: no script error (${page.scriptErrors.slice(errors).join('; ')})`);
  }
  await showHash(page, '');
}

// As the page opens: by Value, the mean over every team, highest first, in both tables; each name
// links to the player's page.
async function checkDefaultOrder(page, data, where) {
  for (const table of ['batters', 'pitchers']) {
    const want = expected(data, table);
    const got = await shown(page, table);
    check(same(got.ids, want.slice(0, kPageRows)), `${where}: the ${table} open by Value, highest ` +
          `first (${got.ids.slice(0, 5)} ... against ${want.slice(0, 5)} ...)`);
    check(same(got.sorted, ['Value descending']), `${where}: ${table} marked by Value: ${got.sorted}`);
    const rowOf = new Map(data[table].id.map((id, i) => [id, i]));
    const values = await cells(page, table, 'Value');
    const means = got.ids.map((id) => meanText(data, table, rowOf.get(id)));
    check(same(values, means), `${where}: the ${table}' Value is the mean to one decimal: ` +
          `${values.slice(0, 5)} against ${means.slice(0, 5)}`);
    const links = await page.evaluate((id) => Array.from(
      document.querySelectorAll(`#${id} tbody th a`), (a) => a.getAttribute('href')), table);
    const keys = got.ids.map((id) => `player.html#p=${data.links[table][rowOf.get(id)]}`);
    check(same(links, keys), `${where}: each of the ${table}' names links to his page: ` +
          `${links.slice(0, 2)} against ${keys.slice(0, 2)}`);
  }
  const positive = data.values.batters.some((list) => list.some((h) => h > 0)) &&
      data.values.batters.some((list) => list.some((h) => h < 0));
  check(positive, 'the season has batters worth points to some team and costing others');
}

// One team's values: by the address, and by the picker, which the address then keeps.
async function checkTeam(browser, data, url, width, height) {
  const team = 2;
  const code = data.values.teams[team];
  const page = await openPage(browser, `${url}#for=${encodeURIComponent(code)}`, width, height);
  const where = `#for=${code} at ${width}`;
  for (const table of ['batters', 'pitchers']) {
    const want = expected(data, table, {team});
    const got = await shown(page, table);
    check(same(got.ids, want.slice(0, kPageRows)), `${where}: the ${table} by Value to ${code}`);
    const rowOf = new Map(data[table].id.map((id, i) => [id, i]));
    const values = await cells(page, table, 'Value');
    const own = got.ids.map((id) => (data.values[table][team][rowOf.get(id)] / 2).toFixed(1));
    check(same(values, own), `${where}: the ${table}' Value is the points to ${code}: ` +
          `${values.slice(0, 5)} against ${own.slice(0, 5)}`);
  }
  const picked = await page.evaluate(() => document.getElementById('fa-for').value);
  check(picked === code, `${where}: the picker shows the team: ${picked}`);
  // Another team through the picker.
  const other = data.values.teams[0];
  await page.evaluate(async (c) => {
    const changed = new Promise((r) => window.addEventListener('hashchange', r, {once: true}));
    const picker = document.getElementById('fa-for');
    picker.value = c;
    picker.dispatchEvent(new Event('change', {bubbles: true}));
    await changed;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  }, other);
  check(new URL(page.url()).hash === `#for=${encodeURIComponent(other)}`,
        `${where}: the picker keeps its team in the address: ${page.url()}`);
  const got = await shown(page, 'batters');
  check(same(got.ids, expected(data, 'batters', {team: 0}).slice(0, kPageRows)),
        `${where}: the picker's team orders the batters`);
  await axeClean(page, where);
  await noErrors(page, where);
  await page.close();
}

// The spans of recent weeks: the figures shown and their orders follow; Value stays the season's.
async function checkSpans(browser, data, url, width, height) {
  const page = await openPage(browser, `${url}#span=4&sort=HR&psort=ERA`, width, height);
  const where = `#span=4 at ${width}`;
  const rowOf = (table) => new Map(data[table].id.map((id, i) => [id, i]));
  for (const [table, column] of [['batters', 'HR'], ['pitchers', 'ERA']]) {
    const want = expected(data, table, {column, span: '4'});
    const got = await shown(page, table);
    check(same(got.ids, want.slice(0, kPageRows)),
          `${where}: the ${table} by ${column} of the last 4 weeks (${got.status})`);
    const season = expected(data, table, {column});
    check(!same(want.slice(0, kPageRows), season.slice(0, kPageRows)),
          `${where}: the last 4 weeks order the ${table} otherwise than the season`);
  }
  const rows = rowOf('batters');
  const ids = (await shown(page, 'batters')).ids;
  const at = data.recent.spans.findIndex((s) => s.weeks === 4);
  const hits = await cells(page, 'batters', 'H');
  check(same(hits, ids.map((id) => String(data.recent.batters[at].H[rows.get(id)]))),
        `${where}: the batters' hits are those of the last 4 weeks`);
  const caption = await page.evaluate(() => document.querySelector('#batters caption').textContent);
  check(caption.includes('figures of weeks 7\u201310'), `${where}: the caption says so: ${caption}`);
  // ERA ranks those with an inning a week of the span: 12 outs.
  const rule = await page.evaluate(() => document.querySelector('#pitchers caption').textContent);
  check(rule.includes('those with 4 innings or more'), `${where}: the rate rule of the span: ${rule}`);
  // A heading keeps the span; a span button changes it and keeps the sorts.
  await clickAndWait(page, '#batters th[data-col="SB"] button');
  check(new URL(page.url()).hash.includes('span=4'), `${where}: a sort keeps the span: ${page.url()}`);
  check(same((await shown(page, 'batters')).ids,
             expected(data, 'batters', {column: 'SB', span: '4'}).slice(0, kPageRows)),
        `${where}: the batters by SB of the last 4 weeks`);
  await clickAndWait(page, '.fa-spans button[value="1"]');
  const hash = new URL(page.url()).hash;
  check(hash.includes('span=1') && hash.includes('sort=SB'), `${where}: the last week's button: ${hash}`);
  check(same((await shown(page, 'batters')).ids,
             expected(data, 'batters', {column: 'SB', span: '1'}).slice(0, kPageRows)),
        `${where}: the batters by SB of the last week`);
  const pressed = await page.evaluate(() => Array.from(
    document.querySelectorAll('.fa-spans button[aria-pressed="true"]'), (b) => b.textContent));
  check(same(pressed, ['Last week']), `${where}: the span's button is pressed: ${pressed}`);
  // A rate without its base shows a dash.
  await showHash(page, 'span=1&pall=1&psort=ERA');
  const eras = await cells(page, 'pitchers', 'ERA');
  const want = expected(data, 'pitchers', {column: 'ERA', span: '1', everyone: true});
  const outs = data.recent.pitchers[data.recent.spans.findIndex((s) => s.weeks === 1)].IP;
  const pitcherRows = rowOf('pitchers');
  const idle = want.filter((id) => outs[pitcherRows.get(id)] === 0);
  check(idle.length > 0 && want.slice(-idle.length).every((id) => idle.includes(id)),
        `${where}: by ERA with everyone, the pitchers without an out of the last week come last`);
  await showHash(page, 'span=1&pall=1&psort=-ERA');
  const last = (await shown(page, 'pitchers'));
  check(last.ids.every((id) => outs[pitcherRows.get(id)] > 0),
        `${where}: turned round too, the first page holds no pitcher without an out`);
  check(eras.every((text, i) => (outs[pitcherRows.get(want[i])] === 0) === (text === '\u2013')),
        `${where}: an ERA without outs is a dash`);
  // Value stays the season's.
  await showHash(page, 'span=1');
  check(same((await shown(page, 'batters')).ids, expected(data, 'batters').slice(0, kPageRows)),
        `${where}: Value orders as in the season`);
  await axeClean(page, where);
  await noErrors(page, where);
  await page.close();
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
        const rate = Boolean(qualifier(table, column));
        check(got.toolsShown === rate, `${what}: the include-everyone control shows only for a rate`);
        check(got.ruleShown === rate, `${what}: the qualified rule shows only for a rate`);
      }
    }
    const after = await shown(page, other);
    check(same(before.ids, after.ids) && same(before.sorted, after.sorted),
          `the ${table}' headings leave the ${other} as they were`);
  }
  // The players by last name, then first.
  for (const reverse of [false, true]) {
    await clickAndWait(page, '#batters th[data-col="Player"] button');
    const got = await shown(page, 'batters');
    check(same(got.ids, expected(data, 'batters', {column: 'Player', reverse}).slice(0, kPageRows)),
          `batters by name${reverse ? ', turned round' : ''}: by last name, then first`);
  }
  // Other text columns: in the browser's collation order, and turned round.
  for (const [table, column] of [['pitchers', 'Team'], ['batters', 'Pos']]) {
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

async function checkQualified(page, data, url, width, height) {
  for (const [table, column, key] of [['batters', 'Avg', 'all'], ['pitchers', 'ERA', 'pall'],
                                      ['pitchers', 'Ratio', 'pall']]) {
    const rule = qualifier(table, column);
    const rows = data[table];
    const below = rows.id.filter((_, i) => rows[rule.column][i] < rule.least).length;
    check(below > 0, `the generated season has ${table} below the minimum for ${column}`);
    const sortKey = table === 'batters' ? 'sort' : 'psort';
    const view = await openPage(page.browser(), `${url}#${sortKey}=${column}`, width, height);
    const ranked = expected(data, table, {column});
    let got = await shown(view, table);
    check(same(got.ids, ranked.slice(0, kPageRows)) && ranked.length === rows.id.length - below,
          `${column} ranks only the qualified ${table}: ${got.status}, ${below} left out`);
    check(got.ruleShown, `${column}: the rule is stated`);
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
  // The rules are stated on the page, the qualified one only under a rate sort.
  await showHash(page, 'sort=Avg&psort=ERA');
  const text = await page.evaluate(() => document.body.innerText);
  check(text.includes('at least 2 at-bats per week played: 20 at-bats after week 10'),
        'the page states the batters\' rule');
  check(text.includes('at least one inning (3 outs) per week played: 10 innings after week 10'),
        'the page states the pitchers\' rule');
  check(/Value is the rank points a team would gain [^.]*; for every team at once it is the mean [^.]*, shown rounded to one decimal and sorted unrounded\./.test(text),
        'the page states the rule of Value in one sentence');
  await showHash(page, 'sort=HR');
  const shownRules = await page.evaluate(() =>
    Array.from(document.querySelectorAll('.rule'), (p) => p.offsetParent !== null));
  check(same(shownRules, [false, false]), `no qualified rule shows by HR and Value: ${shownRules}`);
  await showHash(page, '');
}

async function checkFilter(browser, data, url, width, height) {
  // An older link: both the filter and the sort.
  const page = await openPage(browser, `${url}#pos=SS&sort=HR`, width, height);
  let want = expected(data, 'batters', {column: 'HR', pos: 'SS'});
  let got = await shown(page, 'batters');
  check(want.length > 0 && same(got.ids, want.slice(0, kPageRows)),
        `#pos=SS&sort=HR shows the batters at SS by falling HR: ${got.status}`);
  const positions = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#batters tbody tr'), (tr) => tr.getAttribute('data-pos')));
  check(positions.every((p) => p.split(' ').includes('SS')), 'every row shown at SS plays SS');
  const pitchers = await shown(page, 'pitchers');
  check(pitchers.hidden, `#pos=SS hides the pitchers' table (${pitchers.status})`);
  await axeClean(page, '#pos=SS&sort=HR');
  await clickAndWait(page, '#filter a[data-pos="OF"]');
  check(page.url().endsWith('#pos=OF&sort=HR'), `a position link keeps the sort: ${page.url()}`);
  want = expected(data, 'batters', {column: 'HR', pos: 'OF'});
  got = await shown(page, 'batters');
  check(same(got.ids, want.slice(0, kPageRows)), `#pos=OF&sort=HR: ${got.status}`);
  const current = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#filter a[aria-current]'), (a) => a.textContent));
  check(same(current, ['OF']), `the chosen position is marked: ${current}`);
  await clickAndWait(page, '#filter a[data-pos="P"]');
  check((await shown(page, 'batters')).hidden && !(await shown(page, 'pitchers')).hidden,
        '#pos=P hides the batters\' table and shows the pitchers\'');
  await clickAndWait(page, '#filter a[data-pos=""]');
  check(!(await shown(page, 'batters')).hidden && !(await shown(page, 'pitchers')).hidden,
        'All shows both tables');
  await noErrors(page, 'the filter');
  await page.close();

  // An older link sorting by a column only pitchers have.
  const legacy = await openPage(browser, `${url}#sort=ERA`, width, height);
  got = await shown(legacy, 'pitchers');
  check(same(got.ids, expected(data, 'pitchers', {column: 'ERA'}).slice(0, kPageRows)),
        '#sort=ERA sorts the pitchers by ERA');
  check(same((await shown(legacy, 'batters')).ids, expected(data, 'batters').slice(0, kPageRows)),
        '#sort=ERA leaves the batters in the default order');
  // A batters' sort then keeps the pitchers' order.
  await clickAndWait(legacy, '#batters th[data-col="HR"] button');
  check(same((await shown(legacy, 'batters')).ids, expected(data, 'batters', {column: 'HR'}).slice(0, kPageRows)) &&
        same((await shown(legacy, 'pitchers')).ids, expected(data, 'pitchers', {column: 'ERA'}).slice(0, kPageRows)),
        `after #sort=ERA a batters' sort keeps the pitchers by ERA: ${legacy.url()}`);
  await legacy.close();
}

async function checkPagesAndTargets(browser, data, url, width, height) {
  const page = await openPage(browser, url, width, height);
  const order = expected(data, 'batters');
  let got = await shown(page, 'batters');
  check(same(got.ids, order.slice(0, kPageRows)) &&
        got.status === status(1, kPageRows, data.batters.id.length),
        `the first page of batters: ${got.status}`);
  const pagers = await page.evaluate(() => Array.from(document.querySelectorAll('#batters .pager'),
    (nav) => ({
      above: nav.compareDocumentPosition(document.getElementById('batters-table')) ===
             Node.DOCUMENT_POSITION_FOLLOWING,
      buttons: Array.from(nav.querySelectorAll('button'), (b) => b.textContent),
    })));
  check(pagers.length === 2 && pagers[0].above && !pagers[1].above &&
        pagers.every((p) => same(p.buttons, ['First', 'Previous', 'Next', 'Last'])),
        `pagers above and below the table: ${JSON.stringify(pagers)}`);
  for (const [which, rows] of [[0, 2], [1, 3]]) {
    await page.evaluate(async (n) => {
      const next = Array.from(document.querySelectorAll('#batters .pager')[n].querySelectorAll('button'))
        .find((b) => b.textContent === 'Next');
      next.click();
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    }, which);
    got = await shown(page, 'batters');
    check(same(got.ids, order.slice((rows - 1) * kPageRows, rows * kPageRows)) &&
          got.status === status((rows - 1) * kPageRows + 1, rows * kPageRows, data.batters.id.length),
          `Next ${which === 0 ? 'above' : 'below'} the table shows page ${rows}: ${got.status}`);
  }
  await noErrors(page, 'the pages');
  await page.close();

  // A link to one player's row turns to his page and marks it.
  for (const [table, at] of [['batters', 2 * kPageRows + 17], ['pitchers', 5]]) {
    const number = expected(data, table)[at];
    const row = data[table].id.indexOf(number);
    const view = await openPage(browser, `${url}#player=${number}`, width, height);
    const found = await view.evaluate((n) => {
      const tr = document.getElementById(`player-${n}`);
      return tr ? {target: tr.classList.contains('target'), focused: document.activeElement === tr,
                   name: tr.cells[0].textContent} : null;
    }, number);
    check(found && found.target && found.focused && found.name === data[table].Player[row],
          `#player=${number} shows and marks ${data[table].Player[row]}: ${JSON.stringify(found)}`);
    await noErrors(view, `#player=${number}`);
    await view.close();
  }
}

// At 390 px: the sorted column and the player's name in view without scrolling sideways, in the
// order each sort gives; tap targets; the cue of a table that scrolls.
async function checkPhone(browser, data, url) {
  const page = await openPage(browser, url, 390, 844);
  await checkDefaultOrder(page, data, 'on a phone');
  for (const [table, sortKey, column] of [['batters', 'sort', 'Value'], ['batters', 'sort', 'HR'],
    ['batters', 'sort', 'Avg'], ['batters', 'sort', 'SB'], ['pitchers', 'psort', 'ERA'],
    ['pitchers', 'psort', 'H'], ['pitchers', 'psort', 'Sv']]) {
    await showHash(page, column === 'Value' ? '' : `${sortKey}=${column}`);
    const boxes = await page.evaluate((id, col) => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return {left: r.left, right: r.right};
      };
      const row = document.querySelector(`#${id} tbody tr`);
      return {
        scrolled: document.querySelector(`#${id} .scroll`).scrollLeft + window.scrollX,
        width: document.documentElement.clientWidth,
        heading: box(document.querySelector(`#${id} thead th[data-col="${col}"]`)),
        cell: box(row.querySelector(`[data-col="${col}"]`)),
        name: box(row.querySelector('[data-col="Player"]')),
        cue: !document.querySelector(`#${id} .scroll-note`).hidden &&
             document.querySelector(`#${id} .scroll-frame`).classList.contains('overflows'),
        over: document.querySelector(`#${id} .scroll`).scrollWidth >
              document.querySelector(`#${id} .scroll`).clientWidth,
      };
    }, table, column);
    const inside = (b) => b.left >= 0 && b.right <= boxes.width;
    check(boxes.scrolled === 0 && inside(boxes.heading) && inside(boxes.cell) && inside(boxes.name),
          `390 px, ${table} by ${column}: the name and the sorted column in view without ` +
          `scrolling: ${JSON.stringify(boxes)}`);
    check(boxes.over === boxes.cue, `390 px, ${table} by ${column}: a table that scrolls sideways ` +
          `says so (${boxes.over ? 'it scrolls' : 'it fits'})`);
    const got = await shown(page, table);
    check(same(got.ids, expected(data, table, {column}).slice(0, kPageRows)),
          `390 px, ${table} by ${column}: in order`);
  }
  await showHash(page, 'pos=SS');
  const small = await page.evaluate(() =>
    Array.from(document.querySelectorAll('table.free-agents th button, nav.pager button, #filter a, ' +
                                         '.fa-spans button, #fa-for'))
      .filter((b) => b.offsetParent !== null)
      .map((b) => b.getBoundingClientRect())
      .filter((r) => r.width < 24 || r.height < 24)
      .map((r) => `${r.width.toFixed(0)}x${r.height.toFixed(0)}`));
  check(small.length === 0, `every sort, page, span, team and position control is 24 px or more: ${small}`);
  await axeClean(page, '#pos=SS on a phone');
  await noErrors(page, 'a phone');
  await page.close();
}

// Printed, the list as filtered and sorted: every row, or a note of what it leaves out.
async function checkPrint(browser, data, url) {
  for (const hash of ['pos=SS&sort=HR', 'span=2&psort=ERA']) {
    const page = await openPage(browser, `${url}#${hash}`, 1000, 800);
    await page.emulateMediaType('print');
    await page.waitForFunction(() => document.querySelectorAll('#batters tbody tr').length > 50 ||
                               document.querySelector('#batters .print-note').textContent.includes('left out'),
                               {timeout: 10000}).catch(() => {});
    const printed = await page.evaluate(() => Array.from(document.querySelectorAll('section'), (s) => ({
      id: s.id,
      shown: s.offsetParent !== null,
      rows: Array.from(s.querySelectorAll('tbody tr'), (tr) => Number(tr.id.slice(7))),
      note: s.querySelector('.print-note').textContent,
      noteShown: getComputedStyle(s.querySelector('.print-note')).display !== 'none',
      pagerShown: Array.from(s.querySelectorAll('.pager')).some((p) => p.offsetParent !== null),
    })));
    for (const table of printed.filter((t) => t.shown)) {
      const params = new URLSearchParams(hash);
      const sortKey = table.id === 'batters' ? 'sort' : 'psort';
      const want = expected(data, table.id, {column: params.get(sortKey) || 'Value',
        pos: params.get('pos') || '', span: params.get('span') || ''});
      const whole = same(table.rows, want);
      const noted = new RegExp(`rows 1\u2013${table.rows.length} of ${want.length.toLocaleString('en-US')} .*the other ` +
                               `${(want.length - table.rows.length).toLocaleString('en-US')} are left out`).test(table.note);
      check(table.noteShown && (whole || noted) && !table.pagerShown,
            `#${hash} printed: the ${table.id}, ${table.rows.length} rows of ${want.length}, ` +
            `whole or noted: ${table.note}`);
    }
    await page.close();
  }
}

run('free_agents_check', async (browser) => {
  const site = makeSite(process.argv.slice(2));
  const url = `file://${path.join(site.folder, 'free-agents.html')}`;
  let data = null;
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    const where = `at ${width}`;
    const page = await openPage(browser, url, width, height);
    check(await page.evaluate(() => document.documentElement.getAttribute('data-script')) === 'ready',
          `${where}: the script ran to its end`);
    if (!data) {
      data = await freeAgentData(page);
      check(data.weeks === kWeeks, `the data counts ${data.weeks} weeks played`);
      check(data.batters.id.length > 3 * kPageRows && data.pitchers.id.length > kPageRows,
            'the season has more than one page of each');
      check(data.values && data.values.teams.length === 6 && data.recent && data.links,
            'the values, the recent figures and the links lie beside the page');
    }
    await checkDefaultOrder(page, data, where);
    await axeClean(page, `${where}: the page as it opens`);
    await checkHostileHashes(page);
    await checkSorts(page, data);
    await axeClean(page, `${where}: after the sorts`);
    await checkQualified(page, data, url, width, height);
    await noErrors(page, `${where}: the sorts`);
    await page.close();
    await checkTeam(browser, data, url, width, height);
    await checkSpans(browser, data, url, width, height);
    await checkFilter(browser, data, url, width, height);
    await checkPagesAndTargets(browser, data, url, width, height);
  }
  await checkPhone(browser, data, url);
  await checkPrint(browser, data, url);
});
