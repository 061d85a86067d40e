// The player page in headless Chromium at a desktop's and a phone's size, on a site diamax-site
// writes from a generated season, reached by every kind of link: a name on a team's roster and
// among the players who left it, a name on the moves page, a search result, and a free agent's
// key. Each time the page shows the player's name, the fantasy team stints the linking page
// implies, and figures equal to those the other pages show of him: a roster line's year to date
// is what his stint gives the team and its week his week's own line; a departed line's year his
// released stint's; a free agent's year to date his season to date of the last week. A key no
// player has is told; a new key in the address shows its player; nothing is wider than a phone.
//
//   node player_check.js DIAMAX_SITE SEASON_GENERATOR
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const {check, openPage, run, showHash} = require('./lib');
const {makeSite} = require('./sites');

const kDash = '\u2013';
const kSizes = [[1280, 800], [390, 844]];

// What player.html shows: the name, the facts line, the stint rows and the week rows, each as
// its cells' texts.
async function shown(page) {
  await page.waitForSelector('html[data-player=ready]');
  return page.evaluate(() => {
    const rows = (selector) => Array.from(document.querySelectorAll(selector),
        (tr) => Array.from(tr.cells, (cell) => cell.textContent));
    return {
      key: new URLSearchParams(location.hash.slice(1)).get('p'),
      name: document.getElementById('player-name').textContent,
      facts: document.getElementById('player-facts').textContent,
      note: document.getElementById('player-note').hidden ? '' :
        document.getElementById('player-note').textContent,
      stints: rows('table.player-teams tbody tr'),
      weeks: rows('table.player-weeks tbody tr'),
      wide: document.documentElement.scrollWidth > window.innerWidth,
    };
  });
}

// The rows of a team page's table of one section: link, name and cells of each.
async function teamRows(page, section) {
  return page.evaluate((id) => Array.from(document.querySelectorAll(`#${id} table tbody tr`), (tr) => {
    const link = tr.querySelector('th a');
    return {
      href: link ? link.href : '',
      name: link ? link.textContent : '',
      pitcher: tr.closest('table').querySelector('thead').textContent.includes('ERA'),
      cells: Array.from(tr.cells, (cell) => cell.textContent),
    };
  }), section);
}

// A roster line's year and week figures: after slot, player, position, team, salary, contract
// and status, six batting or eight pitching cells each.
function lineFigures(row) {
  const n = row.pitcher ? 8 : 6;
  return {year: row.cells.slice(7, 7 + n), week: row.cells.slice(7 + n, 7 + 2 * n)};
}

// Figures alike: counts equal; a rate equal where its count (at-bats, innings) is not zero, where
// the player page shows a dash and the team page 0.000 or 999.000.
function sameFigures(got, want, pitcher) {
  if (got.length !== want.length) return false;
  const rates = pitcher ? [6, 7] : [5];
  const none = pitcher ? got[0] === '0.0' : got[0] === '0';
  return got.every((value, i) => (rates.includes(i) && none ? value === kDash : value === want[i]));
}

// Follows a link of the page to the player page and returns what it shows.
async function follow(page, href) {
  await Promise.all([page.waitForNavigation(), page.evaluate((target) => {
    Array.from(document.querySelectorAll('a')).find((a) => a.href === target).click();
  }, href)]);
  return shown(page);
}

function teamCodes(site) {
  const data = JSON.parse(fs.readFileSync(path.join(site, 'player.html'), 'utf8')
      .match(/<script type="application\/json" id="player-site">([^<]*)<\/script>/)[1]);
  return data;
}

// The stint rows of team `code`.
const stintsOf = (player, code) => player.stints.filter((cells) => cells[0] === code);

async function checkRoster(browser, site, width, height, where, page0) {
  const page = await openPage(browser, 'file://' + path.join(site, page0), width, height);
  const code = await page.evaluate(() => document.querySelector('.as-of .code').textContent);
  const rows = (await teamRows(page, 'roster')).filter((row) => row.href);
  const week = teamCodes(site).week;
  for (const pitcher of [false, true]) {
    const row = rows.find((r) => r.pitcher === pitcher);
    if (!check(row, `${where}: ${page0} lists a ${pitcher ? 'pitcher' : 'batter'} with a link`)) continue;
    const back = page.url();
    const player = await follow(page, row.href);
    const what = `${where}: ${row.name} from ${page0}`;
    check(player.name === row.name, `${what}: his name: ${player.name}`);
    const {year, week: own} = lineFigures(row);
    const held = stintsOf(player, code).filter((cells) => cells[5] === 'Active');
    check(held.length === 1, `${what}: one active stint with ${code}: ${JSON.stringify(player.stints)}`);
    if (held.length === 1) {
      check(sameFigures(held[0].slice(7), year, pitcher),
            `${what}: what he gives ${code} is the roster's year to date: ${held[0].slice(7)} vs ${year}`);
    }
    // The week's own line, unless his status took the roster line's place for it.
    const line = player.weeks[week - 1];
    check(line && line[0] === String(week) && line[2].split(' ').includes(code),
          `${what}: week ${week} is ${code}'s: ${line}`);
    if (line && own.length === year.length && !Number.isNaN(Number(own[0]))) {
      const n = year.length;
      check(sameFigures(line.slice(3, 3 + n), own, pitcher),
            `${what}: week ${week}'s own line is the roster's: ${line.slice(3, 3 + n)} vs ${own}`);
    }
    check(!player.wide, `${what}: nothing wider than the screen`);
    await page.goto(back, {waitUntil: 'load'});
  }
  await page.close();
}

async function checkDeparted(browser, site, teamPages, width, height, where) {
  for (const file of teamPages) {
    const page = await openPage(browser, 'file://' + path.join(site, file), width, height);
    const code = await page.evaluate(() => document.querySelector('.as-of .code').textContent);
    const row = (await teamRows(page, 'departed')).find((r) => r.href);
    if (!row) {
      await page.close();
      continue;
    }
    const player = await follow(page, row.href);
    const what = `${where}: ${row.name}, gone from ${file}`;
    check(player.name === row.name, `${what}: his name: ${player.name}`);
    const released = stintsOf(player, code).filter((cells) => cells[5] === 'Ended');
    const n = row.pitcher ? 8 : 6;
    check(released.some((cells) => sameFigures(cells.slice(7), row.cells.slice(7, 7 + n), row.pitcher)),
          `${what}: a released stint with ${code} gives what the page says: ${JSON.stringify(released)} vs ${row.cells.slice(7, 7 + n)}`);
    await page.close();
    return;
  }
  check(false, `${where}: some team page lists a player who left`);
}

async function checkMoves(browser, site, width, height, where) {
  const page = await openPage(browser, 'file://' + path.join(site, 'moves.html') + '#kind=claim',
                              width, height);
  const row = await page.evaluate(() => {
    const tr = Array.from(document.querySelectorAll('section.moves tbody tr')).find((r) => !r.hidden);
    const section = tr.closest('section');
    return {team: tr.cells[0].textContent, kind: tr.cells[1].textContent,
      href: tr.querySelector('th a').href, name: tr.querySelector('th a').textContent,
      slot: tr.cells[3].textContent, week: section.getAttribute('data-week')};
  });
  const player = await follow(page, row.href);
  const what = `${where}: ${row.name} from the moves page`;
  check(player.name === row.name, `${what}: his name: ${player.name}`);
  const move = `After week ${row.week}: ${row.kind} (${row.slot})`;
  check(stintsOf(player, row.team).some((cells) => cells[6].includes(move)),
        `${what}: a stint with ${row.team} holds "${move}": ${JSON.stringify(player.stints)}`);
  await page.close();
}

// The first free batter of free-agents.html's data, with his key: the data's own when it has
// one, else that of the search's player of his name, club and kind.
function freeAgent(site) {
  const page = fs.readFileSync(path.join(site, 'free-agents.html'), 'utf8');
  const data = JSON.parse(page.match(/<script type="application\/json" id="free-agent-data">([^<]*)<\/script>/)[1]);
  const batters = data.batters;
  const club = data.clubs[batters.Team[0]];
  const name = batters.Player[0];
  let key = (batters.key || batters.Key || [])[0];
  if (!key) {
    const sandbox = {window: {}};
    vm.runInNewContext(fs.readFileSync(path.join(site, 'players.js'), 'utf8'), sandbox);
    const players = sandbox.window.diamaxPlayers;
    const at = players.name.findIndex((n, i) => n === name && players.clubs[players.club[i]] === club &&
                                      players.key[i].startsWith('b-'));
    key = at >= 0 ? players.key[at] : '';
  }
  const avg = batters.Avg[0];
  return {name, club, key, figures: [batters.AB[0], batters.H[0], batters.HR[0], batters.RBI[0],
    batters.SB[0]].map(String).concat(`${Math.floor(avg / 1000)}.${String(avg % 1000).padStart(3, '0')}`)};
}

async function checkFreeAgent(browser, site, width, height, where) {
  const agent = freeAgent(site);
  if (!check(agent.key, `${where}: the free agent ${agent.name} has a key`)) return;
  const page = await openPage(browser, 'file://' + path.join(site, 'player.html') + '#p=' + agent.key,
                              width, height);
  const player = await shown(page);
  const what = `${where}: the free agent ${agent.name}`;
  check(player.name === agent.name && player.facts.includes(agent.club) &&
        player.facts.includes('Free agent'), `${what}: his name, club and status: ${player.facts}`);
  const last = player.weeks[player.weeks.length - 1];
  check(last && sameFigures(last.slice(9, 15), agent.figures, false),
        `${what}: his season to date is the free-agent list's: ${last && last.slice(9, 15)} vs ${agent.figures}`);
  // Another key in the address shows that player, without a new load; a key of nobody is told.
  const other = await teamLinkKey(site);
  await showHash(page, 'p=' + other);
  const next = await shown(page);
  check(next.key === other && next.name !== agent.name && next.stints.length > 0,
        `${what}: #p=${other} then shows that player: ${next.name}`);
  await showHash(page, 'p=b-nobody-zz');
  const nobody = await shown(page);
  check(nobody.note.includes('b-nobody-zz') && nobody.stints.length === 0,
        `${what}: a key of nobody is told: ${nobody.note}`);
  check(page.scriptErrors.length === 0, `${what}: no script error (${page.scriptErrors})`);
  await page.close();
}

async function teamLinkKey(site) {
  const first = fs.readdirSync(path.join(site, 'teams')).sort()[0];
  const page = fs.readFileSync(path.join(site, 'teams', first), 'utf8');
  return page.match(/player\.html#p=([^"]+)"/)[1];
}

async function checkSearch(browser, site, width, height, where) {
  const page = await openPage(browser, 'file://' + path.join(site, 'moves.html'), width, height);
  const name = await page.evaluate(() => document.querySelector('section.moves tbody th a').textContent);
  await page.type('#player-search-q', name);
  await page.waitForFunction(() => document.querySelectorAll('#player-search-results a').length > 0);
  const href = await page.evaluate((wanted) => Array.from(
      document.querySelectorAll('#player-search-results a')).find((a) =>
    a.querySelector('.name').textContent === wanted).href, name);
  const player = await follow(page, href);
  check(player.name === name && player.stints.length > 0,
        `${where}: ${name} from a search result: ${player.name}, ${player.stints.length} stints`);
  await page.close();
}

run('player_check', async (browser) => {
  const site = makeSite(process.argv.slice(2));
  for (const [width, height] of kSizes) {
    const where = `${width}x${height}`;
    await checkRoster(browser, site.folder, width, height, where, site.teamPages[0]);
    await checkDeparted(browser, site.folder, site.teamPages, width, height, where);
    await checkMoves(browser, site.folder, width, height, where);
    await checkSearch(browser, site.folder, width, height, where);
    await checkFreeAgent(browser, site.folder, width, height, where);
  }
});
