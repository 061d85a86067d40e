// The player search of every page in headless Chromium, on a site diamax-site writes from a
// generated season: typing part of a name lists the players who hold it, every player of the
// season, by last name (those whose last name begins with the query first), each with his
// positions, club, status and fantasy team; each result leads to his page; the query is kept in
// the address (#q=) beside the free-agent page's own keys; no script error and no serious
// axe-core violation with the results open.
//
//   node search_check.js DIAMAX_SITE SEASON_GENERATOR
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const {check, openPage, run, same, seriousViolations} = require('./lib');
const {makeSite} = require('./sites');

const kShown = 30;

// The players as players.js gives them to the pages, each with his club, positions, status and
// team (null for none) as texts.
function playersOf(site) {
  const sandbox = {window: {}};
  vm.runInNewContext(fs.readFileSync(path.join(site, 'players.js'), 'utf8'), sandbox);
  const data = sandbox.window.diamaxPlayers;
  return {
    name: data.name,
    key: data.key,
    club: data.club.map((c) => data.clubs[c]),
    positions: data.pos.map((p) => data.positions[p]),
    status: data.status.map((s) => data.statuses[s]),
    team: data.team.map((t) => (t >= 0 ? data.teams[t] : null)),
  };
}

// A name's last name and initials, as the site writes names ("T.P. McCrocuze"), for ordering.
function parts(name) {
  const blank = name.lastIndexOf(' ');
  return {last: name.slice(blank + 1).toUpperCase(), first: name.slice(0, Math.max(blank, 0)).replace(/\./g, '').toUpperCase()};
}

function inNameOrder(a, b) {
  const x = parts(a);
  const y = parts(b);
  return x.last < y.last || (x.last === y.last && x.first <= y.first);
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
      detail: a.querySelector('.detail').textContent,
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

// The results for `query` are the players whose names hold it, each told as players.js tells
// him and linked to his page: those whose last name begins with the query's first word first,
// then those with another word that begins with it, then the rest, each part by last name.
async function checkResults(page, players, query, what) {
  const got = await results(page);
  const want = matching(players, query);
  check(got.open, `${what}: the results show`);
  check(got.items.length === Math.min(kShown, want.length),
        `${what}: ${got.items.length} results listed of ${want.length} (${got.status})`);
  check(got.status.startsWith(want.length === 1 ? '1 player' : `${want.length.toLocaleString('en-US')} players`),
        `${what}: the count is told: ${got.status}`);
  const wanted = new Set(want);
  for (const item of got.items) {
    const key = decodeURIComponent(item.href.slice(item.href.indexOf('#p=') + 3));
    const i = players.key.indexOf(key);
    if (!check(i >= 0 && wanted.has(i) && players.name[i] === item.name,
               `${what}: ${item.name} holds "${query}" and links to his page: ${item.href}`)) continue;
    check(item.href.endsWith('/player.html#p=' + encodeURIComponent(key)),
          `${what}: ${item.name}'s link is the site's player page: ${item.href}`);
    const team = players.team[i];
    const detail = (players.positions[i] ? players.positions[i] + ' \u00b7 ' : '') + players.status[i];
    check(item.club === players.club[i] && item.detail === detail &&
          item.team === (team ? team[1] : ''),
          `${what}: ${item.name} with his club, positions, status and team: ${JSON.stringify(item)}`);
  }
  const first = query.toLowerCase().split(/[\s,]+/)[0];
  const group = (name) => {
    const lower = name.toLowerCase();
    if (lower.slice(lower.lastIndexOf(' ') + 1).startsWith(first)) return 0;
    return lower.split(/[\s,.'-]+/).some((word) => word.startsWith(first)) ? 1 : 2;
  };
  const names = got.items.map((item) => item.name);
  const ordered = [0, 1, 2].flatMap((g) => names.filter((name) => group(name) === g));
  const inOrder = (list) => list.every((name, k) => k === 0 || inNameOrder(list[k - 1], name));
  check(same(names, ordered) && [0, 1, 2].every((g) => inOrder(names.filter((n) => group(n) === g))),
        `${what}: the results in order: ${names.join('; ')}`);
  return got;
}

run('search_check', async (browser) => {
  const site = makeSite(process.argv.slice(2)).folder;
  const players = playersOf(site);
  // The list by last name, then initials; of plain ASCII names alone, whose letters sort alike.
  const ascii = (name) => /^[\x20-\x7e]*$/.test(name);
  const disorder = players.name.findIndex((name, i) => i > 0 && ascii(name) &&
      ascii(players.name[i - 1]) && !inNameOrder(players.name[i - 1], name));
  check(disorder < 0, `players.js lists the players by last name: ${players.name.slice(disorder - 1, disorder + 1)}`);
  const rostered = players.team.findIndex((team) => team !== null);
  const free = players.status.findIndex((status) => status.startsWith('Free agent'));
  check(rostered >= 0 && free >= 0, 'the season has rostered and free players');
  const home = `file://${path.join(site, 'index.html')}`;

  // On the standings page: a rostered player's last name, typed; his result leads to his page.
  const page = await openPage(browser, home);
  check(await page.evaluate(() => !document.getElementById('player-search').hidden),
        'the search field shows');
  const query = parts(players.name[rostered]).last.toLowerCase().slice(0, 4);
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
    await page.waitForSelector('html[data-player=ready]');
    const shown = await page.evaluate(() => document.getElementById('player-name').textContent);
    check(page.url() === team.href && shown === team.name,
          `the result leads to ${team.name}'s page: ${page.url()} shows ${shown}`);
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
    const reversed = `${words[words.length - 1]} ${words[0].slice(0, 2)}`;
    await type(page, reversed);
    got = await checkResults(page, players, reversed, `"${reversed}"`);
    check(got.items.some((item) => item.name === free_name), `"${reversed}" finds ${free_name}`);
  }
  // A query that stands first inside a word of a name and then at the start of a later word:
  // that name is among those led by the query.
  // (Names of initials and a last name rarely have one.)
  const inside = insideThenLeading(players);
  if (inside) {
    await type(page, inside.query);
    got = await checkResults(page, players, inside.query, `"${inside.query}"`);
    check(got.items.some((item) => item.name === inside.name),
          `"${inside.query}" lists ${inside.name} among the names it leads`);
  }
  await type(page, 'qqqzzz');
  got = await results(page);
  check(got.items.length === 0 && got.status.includes('qqqzzz'), `no match is told: ${got.status}`);

  // A query of two letters that begins many last names: those last names first, by last name.
  const starts = new Map();
  players.name.forEach((name) => {
    const start = parts(name).last.slice(0, 2).toLowerCase();
    if (/^[a-z]{2}$/.test(start)) starts.set(start, (starts.get(start) || 0) + 1);
  });
  const [common] = [...starts.entries()].sort((x, y) => y[1] - x[1])[0];
  await type(page, common);
  got = await checkResults(page, players, common, `"${common}"`);
  check(got.items.length === kShown && got.items.every((item) => parts(item.name).last.toLowerCase().startsWith(common)),
        `"${common}" lists the last names that begin with it first`);
  await page.close();

  // From a team page (one folder down), a free agent's result leads to his page.
  const teamPage = fs.readdirSync(path.join(site, 'teams')).find((name) => name.endsWith('.html'));
  const fromTeam = await openPage(browser, `file://${path.join(site, 'teams', teamPage)}`);
  const freeQuery = players.name[free];
  await type(fromTeam, freeQuery);
  got = await checkResults(fromTeam, players, freeQuery, `"${freeQuery}" on a team page`);
  const agent = got.items.find((item) => item.href.endsWith('#p=' + encodeURIComponent(players.key[free])));
  if (check(agent, `"${freeQuery}" finds the free agent ${players.key[free]}`)) {
    await Promise.all([fromTeam.waitForNavigation(), fromTeam.evaluate((href) => {
      Array.from(document.querySelectorAll('#player-search-results a')).find((a) => a.href === href).click();
    }, agent.href)]);
    await fromTeam.waitForSelector('html[data-player=ready]');
    const shown = await fromTeam.evaluate(() => ({
      name: document.getElementById('player-name').textContent,
      facts: document.getElementById('player-facts').textContent,
    }));
    check(shown.name === agent.name && shown.facts.includes('Free agent'),
          `the result leads to ${agent.name}'s page: ${JSON.stringify(shown)}`);
  }
  await clean(fromTeam, 'a team page, then a free agent\'s page');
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
