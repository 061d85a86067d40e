// What a phone shows without scrolling sideways, and what every page's frame does:
//  - at 390 px every line of a team's lists shows the player (or Totals) and the year's four
//    category figures inside the window; the standings keep place, team and total in view with
//    the owner under the team; the tables of points within reach show every figure;
//  - at 390 and 1280 px each box that scrolls sideways says so, and no other box does;
//  - at 1280 px the places by week show their last week without scrolling, a 30-week season's too;
//  - the first tab stop is the skip link, and it puts the focus on the main content without
//    touching the address's hash;
//  - a line without at-bats shows a dash for Avg, one without outs for ERA and Ratio, where
//    at-bats without a hit show 0.000.
// With DIAMAX_SHOTS=FOLDER it also saves screenshots of an index, a team and a week page at both
// widths there.
//   node layout.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const path = require('path');
const fs = require('fs');
const {check, openPage, run} = require('./lib.js');
const {makeLongSite, makeSites} = require('./sites.js');

const kPhone = [390, 844];
const kDesktop = [1280, 800];
const kDash = '\u2014';

// Boxes of `selector`'s elements that stick out of the window sideways: [{text, left, right}].
function outside(page, selector) {
  return page.evaluate((selector) => {
    const width = document.documentElement.clientWidth;
    return Array.from(document.querySelectorAll(selector)).map((element) => {
      const r = element.getBoundingClientRect();
      return {text: element.textContent.trim(), left: r.left, right: r.right, width: r.width};
    }).filter((b) => b.width === 0 || b.left < -0.5 || b.right > width + 0.5);
  }, selector);
}

function listed(boxes) {
  return boxes.slice(0, 3).map((b) => `"${b.text}" at ${Math.round(b.left)}..${
    Math.round(b.right)}`).join(', ');
}

// Every element that scrolls sideways carries the note that it does; no other box shows it.
async function checkScrollCues(page, where) {
  const found = await page.evaluate(() => {
    const cue = (element) => {
      const before = getComputedStyle(element, '::before');
      return before.display !== 'none' && /Scroll for more/.test(before.content);
    };
    const scrolling = [];
    const quiet = [];
    for (const element of document.querySelectorAll('body *')) {
      const style = getComputedStyle(element);
      if (style.overflowX !== 'auto' && style.overflowX !== 'scroll') continue;
      const label = element.getAttribute('aria-label') || element.className;
      if (element.scrollWidth > element.clientWidth + 1) {
        if (!cue(element)) scrolling.push(label);
      } else if (cue(element)) {
        quiet.push(label);
      }
    }
    return {scrolling, quiet, page: document.documentElement.scrollWidth >
                                    document.documentElement.clientWidth};
  });
  check(!found.page, `${where}: the page itself scrolls sideways`);
  check(found.scrolling.length === 0,
        `${where}: scrolls sideways without saying so: ${found.scrolling.join(', ')}`);
  check(found.quiet.length === 0,
        `${where}: says it scrolls but does not: ${found.quiet.join(', ')}`);
}

// Scrolled to its end, a box says there is more to the left only.
async function checkCueFollowsTheScroll(page, where) {
  const states = await page.evaluate(async () => {
    const boxes = Array.from(document.querySelectorAll('.scroll.overflows'));
    for (const box of boxes) box.scrollLeft = box.scrollWidth;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50)));
    const ends = boxes.map((box) => getComputedStyle(box, '::before').content);
    for (const box of boxes) box.scrollLeft = 0;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50)));
    return {ends, starts: boxes.map((box) => getComputedStyle(box, '::before').content)};
  });
  check(states.ends.every((c) => /\u2190/.test(c) && !/\u2192/.test(c)),
        `${where}: scrolled to the end, the notes read ${states.ends.slice(0, 2).join(', ')}`);
  check(states.starts.every((c) => !/\u2190/.test(c) && /\u2192/.test(c)),
        `${where}: scrolled back, the notes read ${states.starts.slice(0, 2).join(', ')}`);
}

async function checkTeamPageOnAPhone(page, where) {
  const rows = await page.evaluate(() =>
    Array.from(document.querySelectorAll('table.roster tbody tr, table.roster tfoot tr'))
        .map((tr) => ({
          name: tr.querySelector('th[scope="row"]').textContent.trim(),
          categories: tr.querySelectorAll('td.cat').length,
        })));
  check(rows.length > 0 && rows.every((r) => r.categories === 4),
        `${where}: every line of the lists has four category figures`);
  const out = await outside(page, 'table.roster th[scope="row"], table.roster td.cat');
  check(out.length === 0, `${where}: on a phone, names or category figures out of view: ${
    listed(out)}`);
  // (Headings shown to screen readers alone are a pixel wide.)
  const reach = (await outside(page, 'table.reach th, table.reach td')).filter((b) => b.width > 1);
  check(reach.length === 0,
        `${where}: on a phone, figures of "Where the points are" out of view: ${listed(reach)}`);
}

async function checkStandingsOnAPhone(page, where) {
  const kept = await outside(page, 'table.standings tbody :is(td:first-child, th.team, td.total)');
  check(kept.length === 0, `${where}: place, team or total out of view: ${listed(kept)}`);
  const owners = await page.evaluate(() =>
    Array.from(document.querySelectorAll('table.standings tbody tr')).map((tr) => {
      const team = tr.querySelector('th.team');
      const name = team.querySelector('a').getBoundingClientRect();
      const cell = team.getBoundingClientRect();
      const shown = Array.from(tr.querySelectorAll('.owner, .owner-under'))
                        .filter((e) => e.getBoundingClientRect().width > 0);
      const owner = shown.length === 1 ? shown[0].getBoundingClientRect() : null;
      return {
        team: team.querySelector('a').textContent,
        shown: shown.length,
        under: owner !== null && owner.top >= name.bottom - 0.5 && owner.left >= cell.left - 0.5 &&
               owner.right <= cell.right + 0.5 && owner.bottom <= cell.bottom + 0.5,
      };
    }));
  const wrong = owners.filter((o) => !o.under);
  check(owners.length > 0 && wrong.length === 0,
        `${where}: the owner is not shown once under the team: ${
          wrong.slice(0, 3).map((o) => `${o.team} (${o.shown} shown)`).join(', ')}`);
  const reach = (await outside(page, 'table.reach-overview th, table.reach-overview td'))
                    .filter((b) => b.width > 1);
  check(reach.length === 0,
        `${where}: on a phone, gains within reach out of view: ${listed(reach)}`);
}

// The places by week: the last week's heading inside the window, with no scrolling.
async function checkPlacesFit(page, where) {
  const fit = await page.evaluate(() => {
    const table = document.querySelector('table.places');
    if (!table) return null;
    const headings = table.querySelectorAll('thead th');
    const last = headings[headings.length - 1].getBoundingClientRect();
    const box = table.parentElement;
    return {
      week: headings[headings.length - 1].textContent,
      right: last.right,
      width: Math.min(document.documentElement.clientWidth, box.getBoundingClientRect().right),
      scrolls: box.scrollWidth > box.clientWidth + 1,
    };
  });
  if (!check(fit !== null, `${where}: a table of places by week`)) return;
  check(!fit.scrolls && fit.right <= fit.width + 0.5,
        `${where}: at 1280 px week ${fit.week} of the places by week ends at ${
          Math.round(fit.right)}, past ${Math.round(fit.width)}`);
}

// Tab from the top of the page: the skip link first, shown; Enter puts the focus on <main>.
async function checkSkipLink(page, where) {
  const hash = await page.evaluate(() => location.hash);
  await page.keyboard.press('Tab');
  const first = await page.evaluate(() => {
    const active = document.activeElement;
    const r = active.getBoundingClientRect();
    return {
      text: active.textContent, skip: active.matches('body > a.skip:first-child'),
      shown: r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.width > 0,
    };
  });
  check(first.skip && first.shown,
        `${where}: the first tab stop is "${first.text}", ${first.shown ? '' : 'not '}shown`);
  await page.keyboard.press('Enter');
  const after = await page.evaluate(() => ({
    main: document.activeElement === document.querySelector('main#content'),
    hash: location.hash,
  }));
  check(after.main, `${where}: the skip link does not put the focus on the main content`);
  check(after.hash === hash, `${where}: the skip link turned the hash ${hash} to ${after.hash}`);
}

// The lines of the team pages: [{label, year, week}] of every figure, by row.
function figures(page) {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('table.roster tbody tr, table.roster tfoot tr'))
        .map((tr) => {
          const year = {};
          const week = {};
          let inWeek = false;
          for (const td of tr.querySelectorAll('td[data-label]')) {
            if (td.classList.contains('split')) inWeek = true;
            (inWeek ? week : year)[td.dataset.label] = td.textContent;
          }
          return [year, week];
        }).flat());
}

// Avg without at-bats, ERA and Ratio without outs: a dash. Counts of what was seen, so a site
// without such lines does not pass unseen.
function checkDashes(lines, where, seen) {
  for (const line of lines) {
    if ('AB' in line) {
      const none = line.AB === '0';
      if (none) ++seen.noAtBats;
      if (!none && line.H === '0') ++seen.hitless;
      check(none ? line.Avg === kDash : line.Avg !== kDash && /^\d+\.\d{3}$/.test(line.Avg),
            `${where}: ${line.AB} at-bats, ${line.H} hits show Avg ${line.Avg}`);
    }
    if ('IP' in line) {
      const none = line.IP === '0.0';
      if (none) ++seen.noOuts;
      for (const rate of ['ERA', 'Ratio']) {
        check(none ? line[rate] === kDash : line[rate] !== kDash,
              `${where}: ${line.IP} innings show ${rate} ${line[rate]}`);
      }
    }
  }
}

run('layout', async (browser) => {
  const args = process.argv.slice(2);
  const sites = [...makeSites(args), makeLongSite(args)];
  const shots = process.env.DIAMAX_SHOTS || '';
  if (shots) fs.mkdirSync(shots, {recursive: true});
  const seen = {noAtBats: 0, hitless: 0, noOuts: 0};
  for (const site of sites) {
    const weeks = site.json.weeks.length;
    const pages = ['index.html', 'week-1.html', `week-${weeks}.html`, ...site.teamPages,
                   'moves.html', 'free-agents.html'];
    for (const [width, height] of [kPhone, kDesktop]) {
      for (const file of pages) {
        const where = `${site.name}, ${file} at ${width} px`;
        const page = await openPage(browser, site.url(file), width, height);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
        await checkScrollCues(page, where);
        if (file.startsWith('teams/') || file === 'index.html') {
          await checkCueFollowsTheScroll(page, where);
        }
        if (width === kPhone[0] && file.startsWith('teams/')) await checkTeamPageOnAPhone(page, where);
        if (width === kPhone[0] && (file === 'index.html' || file.startsWith('week-'))) {
          await checkStandingsOnAPhone(page, where);
        }
        if (width === kDesktop[0] && (file === 'index.html' || file.startsWith('teams/'))) {
          await checkPlacesFit(page, where);
        }
        if (width === kDesktop[0] && file.startsWith('teams/')) {
          checkDashes(await figures(page), where, seen);
        }
        if (file === 'index.html' || file === site.teamPages[0] || file === 'week-1.html') {
          if (shots) {
            await page.screenshot({
              path: path.join(shots, `${site.name.replace(/\W+/g, '-')}-${
                file.replace(/\W+/g, '-')}-${width}.png`),
              fullPage: true,
            });
          }
        }
        check(page.scriptErrors.length === 0, `${where}: script errors ${page.scriptErrors}`);
        await page.close();
      }
    }
    // The skip link on a page of each kind, and on those that keep their state in the hash.
    const team = encodeURIComponent(site.json.teams[0].team);
    for (const file of ['index.html', 'week-1.html', site.teamPages[0],
                        `moves.html#team=${team}`, 'free-agents.html#pos=OF&sort=HR']) {
      for (const [width, height] of [kPhone, kDesktop]) {
        const page = await openPage(browser, site.url(file), width, height);
        await checkSkipLink(page, `${site.name}, ${file} at ${width} px`);
        await page.close();
      }
    }
  }
  check(seen.noAtBats > 0 && seen.hitless > 0 && seen.noOuts > 0,
        `lines without at-bats, without hits and without outs to look at: ${JSON.stringify(seen)}`);
});
