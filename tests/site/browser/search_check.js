// The player search of every page in headless Chromium, on a site diamax-site writes from a
// generated season: typing part of a name lists the players who hold it, rostered or free, with
// club, status and fantasy team; each result leads to his team page or his free-agent row; the
// query is kept in the address (#q=) beside the free-agent page's own keys; no script error and
// no serious axe-core violation with the results open.
//
//   node search_check.js DIAMAX_SITE SEASON_GENERATOR
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const {check, openPage, run, same, seriousViolations} = require('./lib');
const {makeSite} = require('./sites');

const kShown = 30;

// The players as players.js gives them to the pages: the first `free` are the free agents, in
// the free-agent page's order; each other one has a team and a status.
function playersOf(site) {
  const sandbox = {window: {}};
  vm.runInNewContext(fs.readFileSync(path.join(site, 'players.js'), 'utf8'), sandbox);
  const data = sandbox.window.diamaxPlayers;
  return {
    name: data.name,
    club: data.club.map((c) => data.clubs[c]),
    team: data.name.map((_, i) => (i < data.free ? null : data.teams[data.team[i - data.free]])),
    status: data.name.map((_, i) => (i < data.free ? 'Free agent' : data.statuses[data.status[i - data.free]])),
    free: data.free,
  };
}

// The players whose names hold every word of the query, letter case aside.
function matching(players, query) {
  const words = query.toLowerCase().split(/[\s,]+/).filter((word) => word !== '');
  return players.name.map((name, i) => i)
    .filter((i) => words.every((word) => players.name[i].toLowerCase().includes(word)));
}

async function results(page) {
  return page.evaluate(() => ({
    open: !document.getElementById('player-search-panel').hidden,
    status: document.getElementById('player-search-status').textContent,
    items: Array.from(document.querySelectorAll('#player-search-results a'), (a) => ({
      href: a.href,
      name: a.querySelector('.name').textContent,
      club: a.querySelector('.club').textContent,
      status: a.querySelector('.status').textContent,
      team: a.querySelector('.team').textContent,
    })),
  }));
}

// A query of two to four letters and a name that holds it first inside a word and later at the
// start of a word, with as few players matching it as can be found.
function insideThenLeading(players) {
  let best = null;
  players.name.forEach((name) => {
    const lower = name.toLowerCase();
    for (let at = 1; at < lower.length; ++at) {
      if (!/[\s,.'-]/.test(lower[at - 1]) || /[\s,.'-]/.test(lower[at])) continue;
      for (let length = 2; length <= 4; ++length) {
        const query = lower.slice(at, at + length);
        if (query.length < length || /[^a-z]/.test(query)) break;
        const first = lower.indexOf(query);
        if (first === 0 || first >= at || /[\s,.'-]/.test(lower[first - 1])) continue;
        const count = matching(players, query).length;
        if (best === null || count < best.count) best = {query, name, count};
      }
    }
  });
  return best;
}

// Types `query` into the field a key at a time, as a reader does.
async function type(page, query) {
  await page.click('#player-search-q', {clickCount: 3});
  await page.keyboard.press('Backspace');
  await page.type('#player-search-q', query);
  await page.waitForFunction(() => !document.getElementById('player-search-panel').hidden);
}

async function clean(page, what) {
  check(page.scriptErrors.length === 0, `${what}: no script error (${page.scriptErrors.join('; ')})`);
  const found = await seriousViolations(page);
  check(found.length === 0, `${what}: axe-core finds no serious violation: ${found.join('; ')}`);
}

// The results for `query` are the players whose names hold it, each told as players.js tells him.
async function checkResults(page, players, query, what) {
  const got = await results(page);
  const want = matching(players, query);
  check(got.open, `${what}: the results show`);
  check(got.items.length === Math.min(kShown, want.length),
        `${what}: ${got.items.length} results listed of ${want.length} (${got.status})`);
  check(got.status.startsWith(want.length === 1 ? '1 player' : `${want.length.toLocaleString('en-US')} players`),
        `${what}: the count is told: ${got.status}`);
  const byName = new Map(want.map((i) => [players.name[i], i]));
  for (const item of got.items) {
    const i = byName.get(item.name);
    if (!check(i !== undefined, `${what}: ${item.name} holds "${query}"`)) continue;
    const team = players.team[i];
    check(item.club === players.club[i] && item.status === players.status[i] &&
          item.team === (team ? team[0] : ''),
          `${what}: ${item.name} with his club, status and team: ${JSON.stringify(item)}`);
    const link = team ? team[2] : `free-agents.html#player=${i}`;
    check(item.href.endsWith('/' + link), `${what}: ${item.name} links to ${link}: ${item.href}`);
  }
  // Names with a word that begins with the query's first word first, each part in name order.
  const first = query.toLowerCase().split(/[\s,]+/)[0];
  const leads = (name) => name.toLowerCase().split(/[\s,.'-]+/).some((word) => word.startsWith(first));
  const names = got.items.map((item) => item.name);
  const lead = names.filter(leads);
  const rest = names.filter((name) => !leads(name));
  const inOrder = (list) => list.every((name, k) => k === 0 || list[k - 1].toLowerCase() <= name.toLowerCase());
  check(same(names, lead.concat(rest)) && inOrder(lead) && inOrder(rest),
        `${what}: the results in order: ${names.join('; ')}`);
  return got;
}

run('search_check', async (browser) => {
  const site = makeSite(process.argv.slice(2)).folder;
  const players = playersOf(site);
  const rostered = players.free;
  const free = 0;
  check(rostered < players.name.length && players.free > 0, 'the season has rostered and free players');
  const home = `file://${path.join(site, 'index.html')}`;

  // On the standings page: a rostered player's name, typed; his result leads to his team page.
  const page = await openPage(browser, home);
  check(await page.evaluate(() => !document.getElementById('player-search').hidden),
        'the search field shows');
  const query = players.name[rostered].slice(0, 4);
  await type(page, query);
  let got = await checkResults(page, players, query, `"${query}" on index.html`);
  check(new URLSearchParams(new URL(page.url()).hash.slice(1)).get('q') === query,
        `the query is kept in the address: ${page.url()}`);
  await clean(page, 'index.html with results');
  const team = got.items.find((item) => item.team !== '');
  if (check(team, `"${query}" finds a rostered player`)) {
    await Promise.all([page.waitForNavigation(), page.evaluate((href) => {
      Array.from(document.querySelectorAll('#player-search-results a')).find((a) => a.href === href).click();
    }, team.href)]);
    const text = await page.evaluate(() => document.body.textContent);
    check(page.url() === team.href && text.includes(team.name),
          `the result leads to ${team.name}'s team page: ${page.url()}`);
    // The back button shows the query and its results again.
    await page.goBack();
    await page.waitForFunction(() => !document.getElementById('player-search-panel').hidden);
    check(await page.evaluate(() => document.getElementById('player-search-q').value) === query,
          'back on index.html, the field holds the query again');
  }
  // A click on the page closes the list; the field opens it again.
  await page.click('h1');
  check(!(await results(page)).open, 'a click on the page closes the results');
  await page.focus('#player-search-q');
  await page.waitForFunction(() => !document.getElementById('player-search-panel').hidden);
  // Keys: Down reaches the first result, Escape clears the field and closes the list.
  await page.focus('#player-search-q');
  await page.keyboard.press('ArrowDown');
  check(await page.evaluate(() => document.activeElement.closest('#player-search-results') !== null),
        'Down moves to the results');
  await page.keyboard.press('Escape');
  await page.focus('#player-search-q');
  await page.keyboard.press('Escape');
  got = await results(page);
  check(!got.open && !page.url().includes('q='), `Escape clears the search: ${page.url()}`);
  // Words in any order: the first name, then the start of the last.
  const free_name = players.name[free];
  const words = free_name.split(/[\s,]+/).filter((word) => word !== '');
  if (check(words.length >= 2, `a free agent's name has two words: ${free_name}`)) {
    const reversed = `${words[words.length - 1]} ${words[0].slice(0, 4)}`;
    await type(page, reversed);
    got = await checkResults(page, players, reversed, `"${reversed}"`);
    check(got.items.some((item) => item.name === free_name), `"${reversed}" finds ${free_name}`);
  }
  // A query that stands first inside a word of a name and then at the start of a later word:
  // that name is among those led by the query.
  const inside = insideThenLeading(players);
  if (check(inside, 'some name holds a query inside a word and then at a word\'s start')) {
    await type(page, inside.query);
    got = await checkResults(page, players, inside.query, `"${inside.query}"`);
    check(got.items.some((item) => item.name === inside.name),
          `"${inside.query}" lists ${inside.name} among the names it leads`);
  }
  await type(page, 'qqqzzz');
  got = await results(page);
  check(got.items.length === 0 && got.status.includes('qqqzzz'), `no match is told: ${got.status}`);
  await page.close();

  // From a team page (one folder down), a free agent's result leads to his row.
  const teamPage = fs.readdirSync(path.join(site, 'teams')).find((name) => name.endsWith('.html'));
  const fromTeam = await openPage(browser, `file://${path.join(site, 'teams', teamPage)}`);
  const freeQuery = players.name[free].slice(0, 5);
  await type(fromTeam, freeQuery);
  got = await checkResults(fromTeam, players, freeQuery, `"${freeQuery}" on a team page`);
  const agent = got.items.find((item) => item.href.includes('free-agents.html#player='));
  if (check(agent, `"${freeQuery}" finds a free agent`)) {
    await Promise.all([fromTeam.waitForNavigation(), fromTeam.evaluate((href) => {
      Array.from(document.querySelectorAll('#player-search-results a')).find((a) => a.href === href).click();
    }, agent.href)]);
    await fromTeam.waitForSelector('html[data-script=ready]');
    const row = await fromTeam.evaluate(() => {
      const target = document.querySelector('tr.target');
      return target ? {name: target.cells[0].textContent, focused: document.activeElement === target} : null;
    });
    check(row && row.name === agent.name && row.focused,
          `the result leads to ${agent.name}'s free-agent row: ${JSON.stringify(row)}`);
  }
  await clean(fromTeam, 'a team page and the free-agent row');
  await fromTeam.close();

  // A link with a query shows its results; on the free-agent page the query sits beside the
  // filter and the sort, and a new sort keeps it.
  const linked = await openPage(browser, `file://${path.join(site, 'free-agents.html')}#pos=SS&sort=HR&q=${encodeURIComponent(query)}`);
  await linked.waitForFunction(() => !document.getElementById('player-search-panel').hidden);
  check(await linked.evaluate(() => document.getElementById('player-search-q').value) === query,
        'a link with #q= fills the field');
  await checkResults(linked, players, query, '#q= on the free-agent page');
  await linked.evaluate(() => document.querySelector('#batters th[data-col="RBI"] button').click());
  await linked.waitForFunction(() => window.location.hash.includes('sort=RBI'));
  const hash = new URLSearchParams(new URL(linked.url()).hash.slice(1));
  check(hash.get('pos') === 'SS' && hash.get('sort') === 'RBI' && hash.get('q') === query,
        `a sort keeps the filter and the query: ${linked.url()}`);
  await type(linked, freeQuery);
  const after = new URLSearchParams(new URL(linked.url()).hash.slice(1));
  check(after.get('pos') === 'SS' && after.get('sort') === 'RBI' && after.get('q') === freeQuery,
        `typing keeps the filter and the sort: ${linked.url()}`);
  await linked.evaluate(() => document.querySelector('#filter a[data-pos="OF"]').click());
  await linked.waitForFunction(() => window.location.hash.includes('pos=OF'));
  const filtered = new URLSearchParams(new URL(linked.url()).hash.slice(1));
  check(filtered.get('sort') === 'RBI' && filtered.get('q') === freeQuery,
        `a position link keeps the sort and the query: ${linked.url()}`);
  await clean(linked, 'the free-agent page with a search');
  await linked.close();

  // On a phone.
  const moves = `file://${path.join(site, 'moves.html')}`;
  const phone = await openPage(browser, `${moves}#q=${encodeURIComponent(query)}`, 390, 844);
  await phone.waitForFunction(() => !document.getElementById('player-search-panel').hidden);
  const fits = await phone.evaluate(() => {
    const box = document.getElementById('player-search-panel').getBoundingClientRect();
    const links = Array.from(document.querySelectorAll('#player-search-results a'),
                             (a) => a.getBoundingClientRect());
    return box.left >= 0 && box.right <= window.innerWidth && links.every((r) => r.height >= 24);
  });
  check(fits, 'on a phone the results fit the screen and each is 24 px or more high');
  await clean(phone, 'moves.html with results on a phone');
  await phone.close();
});
