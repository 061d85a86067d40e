// Every player a site names has a page, and every link to a player's page names one: on the
// sites diamax-site writes from the sample season and from generated ones, read as files.
//  - the data files of player.html hold each player once, in the file his key's hash names, and
//    the search's players.js lists the same players under the same names;
//  - every link to player.html#p=KEY of every page names a player of the data files, under his
//    name there, and every name cell of the team pages and the moves page is such a link;
//  - a roster or reserve name links to a player with a stint of that team in that state, one
//    who left it to a player with a released stint of it, a move to a player with a stint of
//    that team holding that move;
//  - every free agent of free-agents.html is a player of the data files who is free.
//
//   node player_links.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const {makeSites} = require('../site/browser/sites.js');

let failures = 0;
function check(holds, what) {
  if (!holds) {
    if (failures < 40) console.log(`FAILED: ${what}`);
    ++failures;
  }
  return holds;
}

function fileOf(key, files) {
  let hash = 0x811c9dc5;
  for (const byte of Buffer.from(key, 'latin1')) {
    hash ^= byte;
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash % files;
}

// The text of a page's markup with its character references read.
function text(html) {
  return html.replace(/<[^>]*>/g, '').replace(/&quot;/g, '"').replace(/&#39;/g, '\'')
      .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
}

// The players of player.html's data files by key, each {name, availability, stints, file}.
function dataPlayers(folder) {
  const page = fs.readFileSync(path.join(folder, 'player.html'), 'utf8');
  const site = JSON.parse(page.match(/id="player-site">([^<]*)<\/script>/)[1]);
  const sandbox = {window: {}};
  const players = new Map();
  for (let file = 0; file < site.files; ++file) {
    vm.runInNewContext(fs.readFileSync(path.join(folder, `player-data-${file}.js`), 'utf8'), sandbox);
    const list = sandbox.window.diamaxPlayerData[file].players;
    for (let i = 0; i < list.length; i += 2) {
      const key = list[i];
      check(!players.has(key), `${key} is in the data files once`);
      check(fileOf(key, site.files) === file, `${key} is in the file his key's hash names`);
      const [name, , , availability, , , stints] = list[i + 1];
      players.set(key, {name, availability, stints, file});
    }
  }
  check(!fs.existsSync(path.join(folder, `player-data-${site.files}.js`)), 'no data file beyond their number');
  return {players, site};
}

// A team's code from its page.
function codeOf(html) {
  return text(html.match(/<span class="code">(.*?)<\/span>/)[1]);
}

// The rows of one section of a page: each row's markup.
function rowsOf(html, section) {
  const start = html.indexOf(`<section id="${section}">`);
  if (start < 0) return [];
  const body = html.slice(start, html.indexOf('</section>', start));
  return Array.from(body.matchAll(/<tr[ >][\s\S]*?<\/tr>/g), (m) => m[0]).filter((row) => row.includes('<th scope="row"'));
}

// The player a row names: its name cell's link key and text.
function named(row) {
  const cell = row.match(/<th scope="row" class="text name">([\s\S]*?)<\/th>/);
  if (!cell) return null;
  const link = cell[1].match(/^<a href="(?:\.\.\/)?player\.html#p=([^"]*)">([\s\S]*)<\/a>$/);
  return link ? {key: decodeURIComponent(link[1]), name: text(link[2])} : {key: null, name: text(cell[1])};
}

function checkSite(site) {
  const folder = site.folder;
  const {players, site: config} = dataPlayers(folder);
  const where = site.name;
  check(players.size > 0, `${where}: the data files hold players`);
  const teams = config.teams.map((team) => team[1]);

  // The search lists the same players under the same names.
  const sandbox = {window: {}};
  vm.runInNewContext(fs.readFileSync(path.join(folder, 'players.js'), 'utf8'), sandbox);
  const search = sandbox.window.diamaxPlayers;
  check(search.key.length === players.size, `${where}: players.js lists every player: ${search.key.length} of ${players.size}`);
  search.key.forEach((key, i) => {
    check(players.has(key) && players.get(key).name === search.name[i],
          `${where}: the search's ${search.name[i]} (${key}) has a page under that name`);
  });

  // Every link of every page.
  let links = 0;
  const pages = fs.readdirSync(folder).filter((name) => name.endsWith('.html'))
      .concat(fs.readdirSync(path.join(folder, 'teams')).map((name) => 'teams/' + name));
  for (const file of pages) {
    const html = fs.readFileSync(path.join(folder, file), 'utf8');
    for (const match of html.matchAll(/href="((?:\.\.\/)?)player\.html#p=([^"]*)">([^<]*)</g)) {
      ++links;
      const key = decodeURIComponent(match[2]);
      check(match[1] === (file.startsWith('teams/') ? '../' : ''), `${where}: ${file} links to player.html from its folder`);
      check(players.has(key), `${where}: ${file} links ${key}, a player with a page`);
      if (players.has(key)) {
        check(players.get(key).name === text(match[3]),
              `${where}: ${file} names ${key} as his page does: ${text(match[3])} vs ${players.get(key).name}`);
      }
    }
  }
  check(links > 0, `${where}: the pages link to players`);

  // What a team page's lists and the moves imply of each player's stints.
  const stint = (key, team, test) => players.has(key) &&
      players.get(key).stints.some((s) => teams[s[0]] === team && test(s));
  const states = {roster: [0], reserve: [1], departed: [2]};
  for (const file of pages.filter((name) => name.startsWith('teams/'))) {
    const html = fs.readFileSync(path.join(folder, file), 'utf8');
    const team = codeOf(html);
    for (const [section, wanted] of Object.entries(states)) {
      for (const row of rowsOf(html, section)) {
        const player = named(row);
        if (!player) continue;  // the totals
        if (!check(player.key, `${where}: ${file} ${section}: ${player.name} links to his page`)) continue;
        // A roster line may show a player whose stint ends this week, released or reserved.
        const ok = section === 'roster' ? [0, 1, 2] : wanted;
        check(stint(player.key, team, (s) => ok.includes(s[4])),
              `${where}: ${file} ${section}: ${player.name} has a stint with ${team} in that state`);
      }
    }
    for (const row of rowsOf(html, 'moves')) {
      const player = named(row);
      check(player && player.key, `${where}: ${file} moves: ${player && player.name} links to his page`);
    }
  }
  const moves = fs.readFileSync(path.join(folder, 'moves.html'), 'utf8');
  let week = null;
  for (const part of moves.split(/(?=<section class="moves")/)) {
    const w = part.match(/^<section class="moves" id="after-week-(\d+)"/);
    if (w) week = Number(w[1]);
    for (const row of part.matchAll(/<tr class="[a-z]+" data-team="([^"]*)">([\s\S]*?)<\/tr>/g)) {
      const player = named(row[2]);
      if (!check(player && player.key, `${where}: moves.html: ${player && player.name} links to his page`)) continue;
      const kind = config.moves.indexOf(text(row[2].match(/<td class="text kind">([^<]*)</)[1]));
      check(stint(player.key, text(row[1]), (s) => s[8].some((m) => m[0] === week && m[1] === kind)),
            `${where}: moves.html: ${player.name}'s page holds his move of week ${week} with ${text(row[1])}`);
    }
  }

  // Every free agent is a free player with a page: by his key where the page gives one, else by
  // his name and club among the search's players.
  const page = fs.readFileSync(path.join(folder, 'free-agents.html'), 'utf8');
  const data = JSON.parse(page.match(/id="free-agent-data">([^<]*)<\/script>/)[1]);
  for (const [group, kind] of [['batters', 'b-'], ['pitchers', 'p-']]) {
    const rows = data[group];
    const keys = rows.key || rows.Key;
    rows.Player.forEach((name, i) => {
      const club = data.clubs[rows.Team[i]];
      let key = keys ? keys[i] : null;
      if (!key) {
        const at = search.key.findIndex((k, j) => k.startsWith(kind) && search.name[j] === name &&
                                        search.clubs[search.club[j]] === club);
        key = at >= 0 ? search.key[at] : null;
      }
      check(key && players.has(key) && players.get(key).availability === 0,
            `${where}: the free agent ${name} (${club}) is a free player with a page: ${key}`);
    });
  }
  console.log(`${where}: ${players.size} players, ${links} links checked`);
}

const args = process.argv.slice(2);
for (const site of makeSites(args)) checkSite(site);
console.log(`player_links: ${failures === 0 ? 'passed' : `failed (${failures} faults)`}`);
process.exit(failures === 0 ? 0 : 1);
