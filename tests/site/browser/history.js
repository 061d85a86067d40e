// History in the pages: every week's standings on its own page, reached from the week links and
// holding the figures of standings.json; each team page's summary and its own moves; the moves
// page newest first, with its index of weeks and its filter by team kept in the address, where a
// value naming none of its teams or weeks is ignored, and on a phone its filter by kind, its
// players' links and its draft, folded until its week is chosen. A finished season says so: final
// standings, nothing left to gain, no week after the last.
//   node history.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const {check, openPage, run, same, showHash} = require('./lib.js');
const {makeSites, yearRows} = require('./sites.js');

const kCategories = ['Avg', 'HR', 'RBI', 'SB', 'W', 'Sv', 'ERA', 'Ratio'];

// A place as the pages show it: "T6" where another of `all` holds it too.
function placeText(place, all) {
  return (all.filter((p) => p === place).length > 1 ? 'T' : '') + place;
}

// The year-to-date table of a standings page: code, place, total and each category's points.
function yearTable(page) {
  return page.evaluate(() => Array.from(
      document.querySelectorAll('#year table.standings tbody tr')).map((tr) => {
    const cells = Array.from(tr.cells).map((c) => c.textContent.trim());
    return {
      code: tr.querySelector('.team .code').textContent,
      place: cells[0],
      total: Number(tr.querySelector('.total').textContent),
      points: Array.from(tr.querySelectorAll('td.pts')).map((c) => Number(c.textContent)),
      html: tr.innerHTML,
    };
  }));
}

async function checkWeeks(browser, site) {
  const weeks = site.json.weeks.length;
  const index = await openPage(browser, site.url('index.html'));
  const links = await index.evaluate(() => Array.from(
      document.querySelectorAll('nav.weeks a')).map((a) => a.getAttribute('href')));
  check(links.length === weeks && links.every((href, i) => href === `week-${i + 1}.html`),
        `${site.name}: index.html links to the standings of each of the ${weeks} weeks`);
  const current = await yearTable(index);
  // A click on a week's link opens that week's standings.
  await Promise.all([index.waitForNavigation(), index.click('nav.weeks a[href="week-1.html"]')]);
  check(index.url().endsWith('/week-1.html'), `${site.name}: the week link opens week 1`);
  await index.close();
  for (let week = 1; week <= weeks; ++week) {
    const page = await openPage(browser, site.url(`week-${week}.html`));
    const table = await yearTable(page);
    const rows = yearRows(site.json, week);
    const same = table.length === rows.length && rows.every((row, i) =>
      table[i].code === row.team &&
      table[i].place === placeText(row.place, rows.map((r) => r.place)) &&
      table[i].total === row.total &&
      kCategories.every((c, k) => table[i].points[k] === row[`${c}_pts`]));
    check(same, `${site.name}: week-${week}.html shows week ${week}'s standings`);
    if (week === weeks) {
      check(table.map((r) => r.html).join('') === current.map((r) => r.html).join(''),
            `${site.name}: the current week's page holds index.html's table`);
    }
    const marked = await page.evaluate(() =>
      (document.querySelector('nav.weeks a[aria-current="page"]') || {}).textContent);
    check(marked === String(week), `${site.name}: week-${week}.html marks its own week`);
    await page.close();
  }
}

async function checkTeamPages(browser, site) {
  const weeks = site.json.weeks.length;
  const now = yearRows(site.json, weeks);
  const before = yearRows(site.json, weeks - 1);
  const moves = await openPage(browser, site.url('moves.html'));
  const movesOf = await moves.evaluate(() => {
    const count = {};
    for (const tr of document.querySelectorAll('section.moves tbody tr')) {
      count[tr.getAttribute('data-team')] = (count[tr.getAttribute('data-team')] || 0) + 1;
    }
    return count;
  });
  await moves.close();
  for (const file of site.teamPages) {
    const page = await openPage(browser, site.url(file));
    const shown = await page.evaluate(() => {
      const first = document.querySelector('main section');
      const rows = Array.from(document.querySelectorAll('#summary table.summary tbody tr'));
      return {
        first: first ? first.id : '',
        code: document.querySelector('.as-of .code').textContent,
        headline: document.querySelector('#summary .headline').textContent,
        rows: rows.map((tr) => ({
          name: tr.cells[0].textContent,
          cells: Array.from(tr.cells).slice(1).map((c) => c.textContent.trim()),
        })),
        moves: document.querySelectorAll('#moves tbody tr').length,
      };
    });
    const row = now.find((r) => r.team === shown.code);
    const last = before.find((r) => r.team === shown.code);
    const where = `${site.name}, ${file}`;
    check(shown.first === 'summary', `${where}: the page begins with the summary`);
    check(shown.rows.length === 9, `${where}: the summary has the eight categories and the total`);
    kCategories.forEach((c, k) => {
      const cells = (shown.rows[k] || {cells: []}).cells;
      const value = row[c];
      // A value told apart from one that prints alike has more decimals, within half a unit of
      // the file's last decimal.
      const decimals = ['Avg', 'ERA', 'Ratio'].includes(c) ? 3 : 0;
      check(shown.rows[k] && shown.rows[k].name === c &&
            Math.abs(Number(cells[0]) - value) <= 0.5 * 10 ** -decimals + 1e-9 &&
            Number(cells[1]) === row[`${c}_pts`],
            `${where}: the summary's ${c} holds the value ${value} and ${row[`${c}_pts`]} points`);
      // The place in the category: 1 + the teams with more points in it, "T" when shared.
      const placeOf = (r) => 1 + now.filter((o) => o[`${c}_pts`] > r[`${c}_pts`]).length;
      const place = placeText(placeOf(row), now.map(placeOf));
      check(cells[2] === place, `${where}: place ${place} in ${c}, not ${cells[2]}`);
    });
    const total = (shown.rows[8] || {cells: []}).cells;
    const place = placeText(row.place, now.map((r) => r.place));
    check(Number(total[1]) === row.total && total[2] === place,
          `${where}: the summary's total ${row.total}, place ${place}`);
    const change = row.total - last.total;
    const text = (change > 0 ? '+' : change < 0 ? '\u2212' : '\u00b1') + Math.abs(change).toFixed(1);
    check(total[3] === text, `${where}: the total changed by ${text} since the week before, not ` +
          `${total[3]}`);
    check(shown.headline.includes(`since week ${weeks - 1}: ${text} points`) &&
          shown.headline.includes(`place ${place} of ${now.length}`),
          `${where}: the summary's first line says total, place and change: ${shown.headline}`);
    check(shown.moves === (movesOf[shown.code] || 0),
          `${where}: the page lists the team's ${movesOf[shown.code] || 0} moves, not ${shown.moves}`);
    check(page.scriptErrors.length === 0, `${where}: script errors ${page.scriptErrors}`);
    await page.close();
  }
}

// The visible moves: each section's week and its rows' teams.
function visibleMoves(page) {
  return page.evaluate(() => ({
    hash: location.hash,
    chosen: document.getElementById('team-filter').value,
    count: document.querySelector('.team-filter .count').textContent,
    sections: Array.from(document.querySelectorAll('section.moves')).filter((s) => !s.hidden)
        .map((s) => ({
          week: Number(s.getAttribute('data-week')),
          teams: Array.from(s.querySelectorAll('tbody tr')).filter((tr) => !tr.hidden)
              .map((tr) => tr.getAttribute('data-team')),
        })),
    index: Array.from(document.querySelectorAll('nav.weeks a')).filter((a) => !a.hidden)
        .map((a) => a.getAttribute('href')),
  }));
}

const falling = (list) => list.every((v, i) => i === 0 || list[i - 1] > v);

async function checkMoves(browser, site) {
  const page = await openPage(browser, site.url('moves.html'));
  const all = await visibleMoves(page);
  const weeks = all.sections.map((s) => s.week);
  check(weeks.length > 1 && falling(weeks), `${site.name}: the moves' weeks newest first: ${weeks}`);
  check(all.index.length === weeks.length &&
        all.index.every((href, i) => href === `#after-week-${weeks[i]}`),
        `${site.name}: the index of weeks lists every week of moves, newest first`);
  const count = new Map();
  for (const s of all.sections) for (const t of s.teams) count.set(t, (count.get(t) || 0) + 1);
  // The team with the fewest moves, so that the filter hides some weeks.
  const [team] = [...count.entries()].sort((x, y) => x[1] - y[1])[0];
  await page.select('#team-filter', team);
  await page.waitForFunction(() => location.hash.startsWith('#team='));
  let shown = await visibleMoves(page);
  const rows = shown.sections.flatMap((s) => s.teams);
  check(shown.hash === '#team=' + encodeURIComponent(team), `${site.name}: the filter is in the ` +
        `address: ${shown.hash}`);
  check(rows.length === count.get(team) && rows.every((t) => t === team),
        `${site.name}: filtered by ${team}, the page shows its ${count.get(team)} moves alone`);
  check(shown.sections.every((s) => s.teams.length > 0) &&
        shown.index.length === shown.sections.length,
        `${site.name}: the filter hides the weeks without a move of ${team}, and their index entries`);
  check(shown.count === `${rows.length} move${rows.length === 1 ? '' : 's'}`,
        `${site.name}: the filter says how many moves it shows: ${shown.count}`);
  await page.close();

  // The address alone brings the filter back, and the index keeps it.
  const again = await openPage(browser, site.url('moves.html') + '#team=' + encodeURIComponent(team));
  shown = await visibleMoves(again);
  check(shown.chosen === team && shown.sections.flatMap((s) => s.teams).length === count.get(team),
        `${site.name}: moves.html#team=${team} opens filtered`);
  const week = shown.sections[shown.sections.length - 1].week;
  check(shown.index[shown.index.length - 1] === `#team=${encodeURIComponent(team)}&week=${week}`,
        `${site.name}: the index of weeks keeps the filter: ${shown.index}`);
  await checkUnknownValues(again, site, team, weeks[weeks.length - 1]);
  await again.close();
}

// Values that name no team or week of the page: names an object inherits, a real code cut short
// or in other letters. Alone each shows every team, after a real value what that value shows (the
// last team= and week= once won, so that any of these undid the filter or the turn to a week).
async function checkUnknownValues(page, site, team, week) {
  const codes = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#team-filter option'), (option) => option.value));
  const encoded = encodeURIComponent(team);
  const cases = [[`week=${week}&week=__proto__`, `week=${week}`]];
  for (const value of ['__proto__', 'constructor', 'toString', team.slice(0, -1), team.toLowerCase()]) {
    if (codes.includes(value)) continue;
    cases.push([`team=${value}`, ''], [`team=${encoded}&team=${value}`, `team=${encoded}`]);
  }
  // The moves shown and where the page stands, turned to `hash` from its top.
  const at = async (hash) => {
    await page.evaluate(() => window.scrollTo(0, 0));
    await showHash(page, hash);
    const {hash: _, ...shown} = await visibleMoves(page);
    return {...shown, scrolled: await page.evaluate(() => Math.round(window.scrollY))};
  };
  for (const [hash, like] of cases) {
    const want = await at(like);
    const errors = page.scriptErrors.length;
    const got = await at(hash);
    if (like.startsWith('week=')) check(want.scrolled > 0, `${site.name}: #${like} turns to its week`);
    check(same(got, want), `${site.name}: moves.html#${hash} shows what ${
      like ? '#' + like : 'no hash'} shows: ${got.chosen || 'every team'}, ${
      got.sections.flatMap((s) => s.teams).length} moves, scrolled ${got.scrolled}`);
    check(page.scriptErrors.length === errors,
          `${site.name}: moves.html#${hash}: no script error (${page.scriptErrors.slice(errors)})`);
  }
}

// What the pages say of the season's end: once its last week is read, the standings are final,
// no points within reach are offered and no text names the week after the last; before it, the
// points within reach are there.
async function checkSeasonEnd(browser, site) {
  const weeks = site.json.weeks.length;
  const after = `week ${site.json.season_weeks + 1}`;
  const final = site.final;
  // The standings pages at a desktop's and a phone's size, the others at a desktop's.
  const sizes = [[1280, 800], [390, 844]];
  const pages = ['index.html', 'week-1.html', `week-${weeks}.html`].flatMap((file) =>
    sizes.map((size) => [file, size])).concat(
      ['moves.html', ...site.teamPages].map((file) => [file, sizes[0]]));
  for (const [file, [width, height]] of pages) {
    const page = await openPage(browser, site.url(file), width, height);
    const shown = await page.evaluate(() => {
      const heading = document.querySelector('#year h2');
      const box = heading ? heading.getBoundingClientRect() : null;
      return {
        title: document.title,
        year: heading ? heading.textContent : undefined,
        seen: !box || (box.width > 0 && box.left >= 0 &&
                       box.right <= document.documentElement.clientWidth + 0.5),
        headline: (document.querySelector('#summary .headline') || {}).textContent,
        reach: document.getElementById('reach') !== null,
        text: document.body.textContent,
      };
    });
    const where = `${site.name}, ${file} at ${width} px`;
    check(shown.seen, `${where}: the year's heading is out of view`);
    check(!final || !shown.text.includes(after), `${where}: the season is over, yet a text names ${after}`);
    if (file === 'index.html' || file.startsWith('teams/')) {
      check(shown.reach === !final, `${where}: ${final ? 'points within reach after the season'
                                                           : 'no points within reach'}`);
    }
    if (file === 'index.html') {
      check(shown.title.startsWith('Final standings') === final,
            `${where}: the title is "${shown.title}"`);
    }
    if (shown.year !== undefined) {
      const last = file === 'index.html' || file === `week-${weeks}.html`;
      check((shown.year === 'Final standings') === (final && last),
            `${where}: the year's table is headed "${shown.year}"`);
    }
    if (shown.headline !== undefined) {
      check(shown.headline.startsWith('Final standings') === final,
            `${where}: the summary begins "${shown.headline}"`);
    }
    await page.close();
  }
}

// On a phone: the filter by kind, alone and beside the team's, each move's player a link to his
// page, the draft folded until its week is chosen, and nothing wider than the screen.
async function checkKinds(browser, site) {
  const page = await openPage(browser, site.url('moves.html'), 390, 844);
  const rows = () => page.evaluate(() => Array.from(document.querySelectorAll('section.moves tbody tr'))
      .filter((tr) => !tr.hidden && !tr.closest('section').hidden)
      .map((tr) => ({kind: tr.className, team: tr.getAttribute('data-team'),
        move: tr.cells[1].textContent, link: !!tr.querySelector('th a[href^="player.html#p="]')})));
  const all = await rows();
  check(all.length > 0 && all.every((row) => row.link), `${site.name}: every move links its player`);
  check(await page.evaluate(() => !document.querySelector('details.draft').open),
        `${site.name}: the draft is folded`);
  check(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
        `${site.name}: moves.html is no wider than a phone`);
  await page.select('#kind-filter', 'claim');
  await page.waitForFunction(() => location.hash === '#kind=claim');
  const claims = await rows();
  const want = all.filter((row) => row.kind === 'claim');
  check(claims.length === want.length && claims.every((row) => row.move === 'Claim'),
        `${site.name}: #kind=claim shows the ${want.length} claims alone, not ${claims.length}`);
  const team = want[0].team;
  await page.select('#team-filter', team);
  await page.waitForFunction(() => location.hash.startsWith('#team='));
  const both = await rows();
  check(both.length === want.filter((row) => row.team === team).length &&
        both.every((row) => row.team === team && row.kind === 'claim') &&
        new URL(page.url()).hash === `#team=${encodeURIComponent(team)}&kind=claim`,
        `${site.name}: both filters together: ${page.url()}, ${both.length} moves`);
  // The draft's entry in the index opens it.
  await page.select('#team-filter', '');
  await page.select('#kind-filter', '');
  await page.waitForFunction(() => location.hash === '');
  await page.click('nav.weeks a[data-week="0"]');
  await page.waitForFunction(() => document.querySelector('details.draft').open);
  const seen = await page.evaluate(() => {
    const box = document.getElementById('after-week-0').getBoundingClientRect();
    return box.top < window.innerHeight && box.bottom > 0;
  });
  check(seen, `${site.name}: the index's Draft opens the draft and turns to it`);
  check(page.scriptErrors.length === 0, `${site.name}: moves.html: no script error (${page.scriptErrors})`);
  await page.close();
}

run('history', async (browser) => {
  for (const site of makeSites(process.argv.slice(2))) {
    await checkSeasonEnd(browser, site);
    await checkWeeks(browser, site);
    await checkTeamPages(browser, site);
    await checkMoves(browser, site);
    await checkKinds(browser, site);
  }
});
