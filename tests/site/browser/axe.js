// axe-core finds no violation of impact serious or critical on any page of the site: index.html
// at desktop and phone widths (and with a team's line brought forward), every week's page (of a
// finished season the first and the last), every team page, moves.html plain, filtered and with
// the draft open, player.html without a player and with a batter and a pitcher, and the frame of
// free-agents.html; at phone width also a week's, a team's (with its skip link shown) and the
// free-agent page. The tap targets are at least 24 px: axe-core's target-size rule, which it
// leaves off by default, runs too.
//   node axe.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const {check, openPage, run, seriousViolations} = require('./lib.js');
const {makeSites} = require('./sites.js');

async function clean(browser, url, where, width = 1280, height = 900, before = null) {
  const page = await openPage(browser, url, width, height);
  if (before) await before(page);
  const found = await seriousViolations(page);
  check(found.length === 0, `${where}: ${found.join('; ')}`);
  const small = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const result = await axe.run(document, {runOnly: ['target-size'], resultTypes: ['violations']});
    return result.violations.flatMap((v) => v.nodes.map((n) => n.target.join(' ')));
  });
  check(small.length === 0, `${where}: tap targets under 24 px: ${small.slice(0, 5).join(', ')}`);
  check(page.scriptErrors.length === 0, `${where}: script errors ${page.scriptErrors}`);
  await page.close();
}

// The keys of the first batter and the first pitcher a team page links to.
function playerKeys(site) {
  const page = fs.readFileSync(path.join(site.folder, site.teamPages[0]), 'utf8');
  const keys = Array.from(page.matchAll(/player\.html#p=([^"]+)"/g), (m) => m[1]);
  return [keys.find((k) => k.startsWith('b-')), keys.find((k) => k.startsWith('p-'))];
}

// Pages are looked at a few at a time, each in a tab of its own.
const kTabs = 3;

run('axe', async (browser) => {
  const pages = [];
  for (const site of makeSites(process.argv.slice(2))) {
    const add = (page, where, ...rest) =>
      pages.push([site.url(page), `${site.name}, ${where}`, ...rest]);
    add('index.html', 'index.html');
    add('index.html', 'index.html on a phone', 390, 844);
    add('index.html', 'index.html, a line forward', 1280, 900, (page) => page.click('button.pick'));
    // Every week of a season under way; of a finished one the first and the final week.
    const weeks = site.json.weeks.length;
    for (let week = 1; week <= weeks; ++week) {
      if (!site.final || week === 1 || week === weeks) add(`week-${week}.html`, `week-${week}.html`);
    }
    add('week-1.html', 'week-1.html on a phone', 390, 844);
    for (const file of site.teamPages) add(file, file);
    add(site.teamPages[0], `${site.teamPages[0]} on a phone`, 390, 844);
    add('moves.html', 'moves.html');
    const team = site.json.teams[0].team;
    add('moves.html#team=' + encodeURIComponent(team), `moves.html#team=${team} on a phone`, 390,
        844);
    add('moves.html#kind=claim', 'moves.html#kind=claim on a phone', 390, 844);
    add('moves.html#week=0', 'moves.html with the draft open');
    add('player.html', 'player.html without a player');
    for (const key of playerKeys(site)) {
      const ready = (page) => page.waitForSelector('html[data-player=ready]');
      add('player.html#p=' + key, `player.html#p=${key}`, 1280, 900, ready);
      add('player.html#p=' + key, `player.html#p=${key} on a phone`, 390, 844, ready);
    }
    add('free-agents.html', 'free-agents.html');
    add('free-agents.html', 'free-agents.html on a phone', 390, 844);
    add(`week-${site.json.weeks.length}.html`, 'the last week on a phone', 390, 844);
    add(site.teamPages[1], `${site.teamPages[1]} on a phone, the skip link shown`, 390, 844,
        (page) => page.keyboard.press('Tab'));
  }
  let next = 0;
  const tab = async () => {
    while (next < pages.length) await clean(browser, ...pages[next++]);
  };
  await Promise.all(Array.from({length: kTabs}, tab));
});
