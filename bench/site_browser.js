// The browser benchmark of diamax-site: headless Chromium on the free-agent page and the player
// page of the 20,000-player season. See bench/README.md.
//
//   node bench/site_browser.js [--runs N] [--seed S] [BUILD_DIR]
//
// BUILD_DIR (default build-bench, as bench/run.sh leaves it) must hold diamax-site and
// tools/season_generator. The season goes to bench/work/browser-15-20000-30-SEED-1/ (made once
// for each seed and generator build) and its site to site/ in it. Each run opens the page afresh
// and times, in the page: navigation to usable (the script ready and its first rows painted, by
// Value), choosing a team's values and the mean again, spans of weeks, sorts by Value, a filter,
// sorts, turning a page, printing every row, reading the search's data and each keystroke of a
// search, every step up to the frame painted after it; then the player page, from navigation to a
// player's tables painted, and the turn to another player. Prints the medians, the pages' sizes
// and the site's.
// Needs node and the npm packages of tests/site/browser (tools/install-deps).
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const here = __dirname;
const repo = path.resolve(here, '..');
const lib = require(path.join(repo, 'tests/site/browser/lib.js'));

let runs = 7;
let seed = '1993';
let build = path.join(repo, 'build-bench');
for (let i = 2; i < process.argv.length; ++i) {
  const arg = process.argv[i];
  if (arg === '--runs') runs = Number(process.argv[++i]);
  else if (arg === '--seed') seed = process.argv[++i];
  else if (arg === '-h' || arg === '--help') {
    console.log('usage: node bench/site_browser.js [--runs N] [--seed S] [BUILD_DIR]');
    process.exit(0);
  } else build = path.resolve(arg);
}
if (!(runs > 0)) {
  console.error('site_browser.js: --runs needs a positive number');
  process.exit(2);
}
if (!/^[0-9]+$/.test(seed)) {
  console.error('site_browser.js: --seed needs a number');
  process.exit(2);
}
const diamaxSite = path.join(build, 'diamax-site');
const generator = path.join(build, 'tools', 'season_generator');
for (const program of [diamaxSite, generator]) {
  if (!fs.existsSync(program)) {
    console.error(`site_browser.js: ${program} is missing; build it first (bench/run.sh does)`);
    process.exit(2);
  }
}

// The season's folder is named after the generator's arguments, and holds a stamp of them and of
// the generator's bytes: a season made by other arguments or by another build's generator is
// never taken for this one. A folder whose stamp differs was made here and is made again.
const shape = ['15', '20000', '30', seed, '1'];
const season = path.join(here, 'work', `browser-${shape.join('-')}`);
const site = path.join(season, 'site');
const stampFile = path.join(season, 'season.stamp');
const stamp = `${crypto.createHash('sha256').update(fs.readFileSync(generator)).digest('hex')} ` +
              `${shape.join(' ')}\n`;
const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null);
if (read(stampFile) !== stamp) {
  if (fs.existsSync(season) && read(stampFile) === null) {
    console.error(`site_browser.js: ${season} holds no season.stamp, so it was not made here; ` +
                  'move it away first');
    process.exit(2);
  }
  console.log(`== generating the season into ${season}`);
  fs.mkdirSync(path.dirname(season), {recursive: true});
  const fresh = fs.mkdtempSync(`${season}.new-`);
  try {
    childProcess.execFileSync(generator, [fresh, ...shape], {stdio: 'ignore'});
    fs.writeFileSync(path.join(fresh, 'season.stamp'), stamp);
    fs.rmSync(season, {recursive: true, force: true});
    fs.renameSync(fresh, season);
  } catch (error) {
    fs.rmSync(fresh, {recursive: true, force: true});
    throw error;
  }
}
fs.rmSync(site, {recursive: true, force: true});
childProcess.execFileSync(diamaxSite, ['-o', site, 'league.dat'], {cwd: season, stdio: 'ignore'});
const url = `file://${path.join(site, 'free-agents.html')}`;

// Records, from the page's own clock (0 at navigation), when its script says it is ready and
// when the frame after that is painted.
function watchReady() {
  window.benchReady = new Promise((resolve) => {
    const seen = () => {
      if (document.documentElement.getAttribute('data-script') !== 'ready') return false;
      const ready = performance.now();
      requestAnimationFrame(() => setTimeout(() => resolve({ready, painted: performance.now()}), 0));
      return true;
    };
    const observer = new MutationObserver(() => { if (seen()) observer.disconnect(); });
    observer.observe(document, {attributes: true, subtree: true, attributeFilter: ['data-script']});
  });
}

// The steps of one run, timed in the page: each from the click (or keystroke) to the frame
// painted after its result.
async function steps() {
  const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const times = {};
  async function click(label, selector, changesHash = true) {
    const element = document.querySelector(selector);
    const start = performance.now();
    const changed = changesHash
      ? new Promise((r) => window.addEventListener('hashchange', r, {once: true})) : null;
    element.click();
    if (changed) await changed;
    await painted();
    times[label] = performance.now() - start;
  }
  const rows = (id) => document.querySelectorAll(`#${id} tbody tr`).length;
  times.elements = document.getElementsByTagName('*').length;
  if (document.querySelector('#batters tr:first-child th[aria-sort="descending"][data-col="Value"]') === null) {
    throw new Error('the page does not open by Value');
  }
  // The choices of the Value column and of the span of figures.
  const picker = document.getElementById('fa-for');
  let start = performance.now();
  let changed = new Promise((r) => window.addEventListener('hashchange', r, {once: true}));
  picker.value = picker.options[3].value;
  picker.dispatchEvent(new Event('change', {bubbles: true}));
  await changed;
  await painted();
  times['Value for one team (the picker)'] = performance.now() - start;
  start = performance.now();
  changed = new Promise((r) => window.addEventListener('hashchange', r, {once: true}));
  picker.value = '';
  picker.dispatchEvent(new Event('change', {bubbles: true}));
  await changed;
  await painted();
  times['Value back to the mean of every team'] = performance.now() - start;
  await click('span: the last 4 weeks', '.fa-spans button[value="4"]');
  await click('sort batters by HR of the last 4 weeks', '#batters th[data-col="HR"] button');
  await click('span: the last week (sorted by HR)', '.fa-spans button[value="1"]');
  await click('span back to the season', '.fa-spans button[value=""]');
  await click('sort batters by Value, turned round', '#batters th[data-col="Value"] button');
  await click('sort batters by Value', '#batters th[data-col="Value"] button');
  await click('filter #pos=SS', '#filter a[data-pos="SS"]');
  await click('filter back to All', '#filter a[data-pos=""]');
  await click('sort batters by HR', '#batters th[data-col="HR"] button');
  await click('sort batters by Player', '#batters th[data-col="Player"] button');
  await click('sort pitchers by ERA (qualified)', '#pitchers th[data-col="ERA"] button');
  await click('ERA, include everyone', '#pitchers .fa-everyone');
  await click('next page of batters',
              '#batters .pager button[data-page="1"]:not([disabled])', false);
  if (rows('batters') === 0 || rows('pitchers') === 0) throw new Error('a table shows no rows');

  // Printing writes every row of both tables as filtered and sorted, then the page again.
  start = performance.now();
  window.dispatchEvent(new Event('beforeprint'));
  await painted();
  times['print: every row of both tables written and laid out'] = performance.now() - start;
  window.dispatchEvent(new Event('afterprint'));
  await painted();

  const input = document.getElementById('player-search-q');
  start = performance.now();
  input.focus();
  await new Promise((resolve) => {
    const wait = () => (window.diamaxPlayers ? resolve() : setTimeout(wait, 1));
    wait();
  });
  await painted();
  times['search data read (first focus)'] = performance.now() - start;
  const keys = [];
  for (const query of ['ab', 'son', 'mar']) {
    input.value = '';
    for (const letter of query) {
      start = performance.now();
      input.value += letter;
      input.dispatchEvent(new Event('input', {bubbles: true}));
      await painted();
      keys.push(performance.now() - start);
    }
  }
  if (document.querySelectorAll('#player-search-results a').length === 0) {
    throw new Error('the search found nobody');
  }
  times.keys = keys;
  return times;
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function size(name) { return fs.statSync(path.join(site, name)).size; }
function grouped(n) { return n.toLocaleString('en-US'); }

// The player page's timing, from the page's own clock (0 at navigation): when its script has
// shown the player of the address, and when the frame after that is painted.
function watchPlayer() {
  window.benchPlayer = new Promise((resolve) => {
    const seen = () => {
      if (document.documentElement.getAttribute('data-player') !== 'ready') return false;
      const ready = performance.now();
      requestAnimationFrame(() => setTimeout(() => resolve({ready, painted: performance.now()}), 0));
      return true;
    };
    const observer = new MutationObserver(() => { if (seen()) observer.disconnect(); });
    observer.observe(document, {attributes: true, subtree: true, attributeFilter: ['data-player']});
  });
}

// Keys of the player page: a pitcher of the first team page and the first free agent of the
// search's list, whose data files differ or not as their hashes fall.
function playerKeys() {
  const team = fs.readdirSync(path.join(site, 'teams')).sort()[0];
  const page = fs.readFileSync(path.join(site, 'teams', team), 'utf8');
  const pitcher = page.match(/player\.html#p=(p-[^"]+)"/)[1];
  const sandbox = {window: {}};
  require('vm').runInNewContext(fs.readFileSync(path.join(site, 'players.js'), 'utf8'), sandbox);
  const players = sandbox.window.diamaxPlayers;
  const free = players.key[players.statuses.findIndex((s) => s === 'Free agent') >= 0
    ? players.status.indexOf(players.statuses.indexOf('Free agent')) : 0];
  return [pitcher, free];
}

// Opens player.html for each key in a fresh page, `runs` times, and turns each page to the
// other key; adds the times to `add`.
async function playerRuns(browser, add) {
  const keys = playerKeys();
  for (let run = 0; run < runs; ++run) {
    for (const [k, key] of keys.entries()) {
      const page = await browser.newPage();
      await page.setViewport({width: 1280, height: 900});
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.evaluateOnNewDocument(watchPlayer);
      await page.goto(`file://${path.join(site, 'player.html')}#p=${key}`, {waitUntil: 'domcontentloaded'});
      const shown = await page.evaluate(() => window.benchPlayer);
      add(`player page usable (${k === 0 ? 'a rostered pitcher' : 'a free batter'}: navigation to ` +
          'his tables painted)', shown.painted);
      const turn = await page.evaluate(async (other) => {
        const start = performance.now();
        const done = new Promise((resolve) => {
          const observer = new MutationObserver(() => {
            if (document.documentElement.getAttribute('data-player') === 'ready') {
              observer.disconnect();
              resolve();
            }
          });
          observer.observe(document.documentElement, {attributes: true, attributeFilter: ['data-player']});
        });
        location.hash = '#p=' + other;
        await done;
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        return performance.now() - start;
      }, keys[1 - k]);
      add('player page, turned to another player', turn);
      if (errors.length) throw new Error(`script errors: ${errors.join('; ')}`);
      await page.close();
    }
  }
}

// Every file of the site with its size, largest first.
function siteFiles() {
  const files = [];
  const walk = (folder, prefix) => {
    for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
      if (entry.isDirectory()) walk(path.join(folder, entry.name), prefix + entry.name + '/');
      else files.push([prefix + entry.name, fs.statSync(path.join(folder, entry.name)).size]);
    }
  };
  walk(site, '');
  return files.sort((a, b) => b[1] - a[1]);
}

lib.run('site_browser', async (browser) => {
  const samples = {};
  const add = (label, value) => (samples[label] = samples[label] || []).push(value);
  let elements = 0;
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 900});
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.evaluateOnNewDocument(watchReady);
    const wallStart = Date.now();
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    const ready = await page.evaluate(() => window.benchReady);
    add('wall', Date.now() - wallStart);
    add('usable (navigation to controls working, first rows painted by Value)', ready.painted);
    const times = await page.evaluate(steps);
    elements = times.elements;
    for (const [label, value] of Object.entries(times)) {
      if (label === 'elements') continue;
      if (label === 'keys') value.forEach((v) => add('search, per keystroke', v));
      else add(label, value);
    }
    if (errors.length) throw new Error(`script errors: ${errors.join('; ')}`);
    await page.close();
  }
  await playerRuns(browser, add);

  const html = size('free-agents.html');
  const data = size('free-agent-values.js') + size('free-agent-recent.js') +
      size('free-agent-links.js');
  const opened = html + data + size('free-agents.js') + size('search.js') + size('style.css');
  const version = await browser.version();
  console.log(`== free-agents.html of the 20,000-player season (15 teams, 30 weeks, seed ${seed}) ` +
              `in headless ${version}, 1280x900, medians of ${runs} runs`);
  const players = size('players.js');
  console.log(`   page: ${grouped(html)} bytes of HTML; ${grouped(data)} of values, recent figures ` +
              `and links beside it; ${grouped(opened)} with the style sheet and ` +
              `scripts it opens with; ${grouped(opened + players)} with the search's players.js ` +
              `(${grouped(players)}), read at the first use of the field`);
  const files = siteFiles();
  const dataFiles = files.filter(([name]) => name.startsWith('player-data-'));
  console.log(`   player.html: ${grouped(size('player.html'))} bytes, player.js ` +
              `${grouped(size('player.js'))}; its ${dataFiles.length} data files ` +
              `${grouped(dataFiles.reduce((sum, f) => sum + f[1], 0))} bytes, the largest ` +
              `${grouped(dataFiles.length ? dataFiles[0][1] : 0)}`);
  console.log(`   the site: ${files.length} files, ${grouped(files.reduce((sum, f) => sum + f[1], 0))} ` +
              `bytes; the largest ${files[0][0]}, ${grouped(files[0][1])} bytes`);
  console.log(`   ${grouped(elements)} elements after opening; load average ` +
              `${fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
  console.log('');
  console.log('| step | median ms | fastest | slowest |');
  console.log('|---|---|---|---|');
  for (const [label, values] of Object.entries(samples)) {
    if (label === 'wall') continue;
    console.log(`| ${label} | ${median(values).toFixed(1)} | ${Math.min(...values).toFixed(1)} | ` +
                `${Math.max(...values).toFixed(1)} |`);
  }
  console.log('');
  console.log(`   (wall time from the benchmark's goto to usable: median ${median(samples.wall)} ms; ` +
              'each step is timed in the page from its click or keystroke to the next painted frame)');
});
