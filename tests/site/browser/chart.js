// The race chart of index.html: a line per team with a point per week it took part in, the time
// axis ending at the last week played, the value axis from the lowest total to the highest with
// little room beyond them, every team told apart without colour (an end label of enough
// contrast, and a pair of dash pattern and marker shape of its own), the legend in standings
// order, a legend button or an end label bringing a line forward, and on a phone a chart inside
// the screen whose labels read at 11 px or more and whose points read out when tapped.
//   node chart.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

const {check, openPage, run, same} = require('./lib.js');
const {makeSites, yearRows} = require('./sites.js');

// Whether any two of the labels overlap on the screen: their letters (the codes' capitals, about
// three quarters of the font's size tall) would touch.
function overlapping(labels) {
  const sorted = labels.slice().sort((a, b) => a.middle - b.middle);
  return sorted.some((l, i) => i > 0 && l.middle - sorted[i - 1].middle < 0.75 * l.px);
}

// The contrast of an "rgb(r, g, b)" colour against white.
function contrastOnWhite(colour) {
  const [r, g, b] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  });
  return 1.05 / (0.2126 * r + 0.7152 * g + 0.0722 * b + 0.05);
}

// What the chart shows, as the page lays it out.
function read(page) {
  return page.evaluate(() => {
    const svg = document.querySelector('svg.race');
    const teams = Array.from(svg.querySelectorAll('g.team')).map((g) => {
      const line = g.querySelector('polyline');
      const points = Array.from(g.querySelectorAll('path.pt'));
      // A marker's shape: its drawing commands, and for a triangle which way it points.
      const first = points[0];
      let shape = '';
      if (first) {
        const d = first.getAttribute('d');
        const y = Number(d.split(/[MLhvaZ ]/).filter((s) => s !== '')[1]);
        shape = d.replace(/[^A-Za-z]/g, '') + (y < Number(first.getAttribute('data-y')) ? '^' : 'v');
      }
      return {
        index: g.getAttribute('data-index'),
        code: line.getAttribute('data-team'),
        points: line.getAttribute('points').split(' ').filter((p) => p !== '').length,
        markers: points.length,
        lastX: points.length ? Number(points[points.length - 1].getAttribute('data-x')) : null,
        dash: line.getAttribute('stroke-dasharray') || 'solid',
        shape,
        opacity: Number(getComputedStyle(g).opacity),
      };
    });
    const ticks = Array.from(svg.querySelectorAll('.axis text[text-anchor="middle"]'))
        .filter((t) => /^\d+$/.test(t.textContent))
        .map((t) => ({week: Number(t.textContent), x: Number(t.getAttribute('x'))}));
    // The end labels shown: the page holds a set for wide and one for narrow screens.
    const labels = Array.from(svg.querySelectorAll('text.end'))
        .filter((t) => t.getBoundingClientRect().height > 0).map((t) => {
          const box = t.getBoundingClientRect();
          return {
            index: t.getAttribute('data-index'),
            text: t.textContent,
            fill: getComputedStyle(t).fill,
            middle: (box.top + box.bottom) / 2,
            px: parseFloat(getComputedStyle(t).fontSize) * svg.getScreenCTM().a,
          };
        });
    // The value axis: each labelled line's value and height, and the height of the axis' ends.
    const grid = Array.from(svg.querySelectorAll('.axis line.grid')).map((line, i) => ({
      y: Number(line.getAttribute('y1')),
      value: Number(svg.querySelectorAll('.axis text[text-anchor="end"]')[i].textContent),
    }));
    const base = Number(svg.querySelector('.axis line.base').getAttribute('y1'));
    const scale = svg.getScreenCTM().a;
    const sizes = Array.from(svg.querySelectorAll('text'))
        .filter((t) => t.getBoundingClientRect().height > 0)
        .map((t) => ({text: t.textContent, px: parseFloat(getComputedStyle(t).fontSize) * scale}));
    const lines = svg.querySelector('g.lines');
    return {
      teams,
      ticks,
      labels,
      grid,
      base,
      sizes,
      legend: Array.from(document.querySelectorAll('ul.legend li'))
          .map((li) => li.getAttribute('data-index')),
      front: lines.lastElementChild.getAttribute('data-index'),
      picked: document.querySelector('figure.race').classList.contains('picked'),
      pressed: Array.from(document.querySelectorAll('button.pick[aria-pressed="true"]'))
          .map((b) => b.getAttribute('data-index')),
    };
  });
}

// Whether the line of `index` is forward: drawn last and the others faded.
function forward(chart, index) {
  return chart.picked && chart.front === index &&
      chart.teams.every((t) => (t.index === index) === (t.opacity > 0.9));
}

run('chart', async (browser) => {
  for (const site of makeSites(process.argv.slice(2))) {
    const where = site.name;
    const weeks = site.json.weeks.length;
    const page = await openPage(browser, site.url('index.html'), 1280, 900);
    const chart = await read(page);

    // One line per team, one point per week it took part in.
    const expected = new Map(site.json.teams.map((t) => [t.team, 0]));
    for (const row of site.json.rows) {
      if (row.scope === 'ytd') expected.set(row.team, expected.get(row.team) + 1);
    }
    check(chart.teams.length === expected.size, `${where}: one line per team`);
    for (const team of chart.teams) {
      check(team.points === expected.get(team.code) && team.markers === team.points,
            `${where}: the line of ${team.code} has ${team.points} points and ${team.markers} ` +
            `markers, for ${expected.get(team.code)} weeks`);
    }

    // The time axis ends at the last week played.
    const last = chart.ticks[chart.ticks.length - 1];
    const rightmost = Math.max(...chart.teams.map((t) => t.lastX));
    check(last && last.week === weeks, `${where}: the time axis ends at week ${weeks}, not ` +
          `${last && last.week}`);
    check(last && Math.abs(last.x - rightmost) < 0.5,
          `${where}: the last week's points stand at the axis' end`);

    // The value axis from the totals: its lowest line at or below the lowest total, and that
    // total not far above it (an eighth of the totals' range at most).
    const totals = site.json.rows.filter((r) => r.scope === 'ytd').map((r) => r.total);
    const [least, most] = [Math.min(...totals), Math.max(...totals)];
    if (check(chart.grid.length >= 2, `${where}: the value axis has labelled lines`)) {
      const [g1, g2] = [chart.grid[0], chart.grid[chart.grid.length - 1]];
      const valueAt = (y) => g1.value + (y - g1.y) * (g2.value - g1.value) / (g2.y - g1.y);
      const low = valueAt(chart.base);
      check(low <= least + 1e-6 && least - low <= (most - least) / 8,
            `${where}: the value axis starts at ${low.toFixed(1)}, the lowest total is ${least}`);
      check(g2.value <= most + (most - least) / 4 && g2.value >= g1.value,
            `${where}: the highest labelled line ${g2.value} is near the highest total ${most}`);
    }

    // The legend in the order of the last week's standings.
    const order = yearRows(site.json, weeks).map((r) => String(
        site.json.teams.findIndex((t) => t.team === r.team)));
    check(same(chart.legend.slice(0, order.length), order),
          `${where}: the legend in standings order: ${chart.legend}, not ${order}`);

    // Without colour: an end label per team, readable, and a cue pair of its own.
    check(chart.labels.length === chart.teams.length, `${where}: an end label per line`);
    for (const label of chart.labels) {
      const team = chart.teams.find((t) => t.index === label.index);
      check(team && team.code === label.text, `${where}: the end label ${label.text} names its line`);
      const contrast = contrastOnWhite(label.fill);
      check(contrast >= 4.5, `${where}: the end label ${label.text} has contrast ` +
            `${contrast.toFixed(2)}:1`);
    }
    check(!overlapping(chart.labels), `${where}: the end labels do not overlap`);
    const cues = new Set(chart.teams.map((t) => `${t.dash}/${t.shape}`));
    check(cues.size === chart.teams.length,
          `${where}: ${chart.teams.length} teams have ${cues.size} pairs of dash and marker`);

    // Focus on a legend button brings its line forward; an end label's click keeps another
    // forward until it is clicked again.
    const [a, b] = [chart.teams[0].index, chart.teams[chart.teams.length - 1].index];
    await page.focus(`button.pick[data-index="${a}"]`);
    check(forward(await read(page), a), `${where}: focus on a legend button brings its line forward`);
    const told = await page.evaluate((a) => [
      document.querySelector('.readout').textContent,
      document.querySelector(`g.team[data-index="${a}"] polyline title`).textContent,
    ], a);
    check(told[0] === told[1], `${where}: focus on a legend button reads out "${told[1]}"`);
    await page.evaluate(() => document.activeElement.blur());
    check(!(await read(page)).picked, `${where}: leaving the button lets the line go`);
    await page.click(`text.end[data-index="${b}"]`);
    let now = await read(page);
    check(forward(now, b) && now.pressed.length === 1 && now.pressed[0] === b,
          `${where}: a click on an end label brings its line forward and presses its button`);
    await page.click(`text.end[data-index="${b}"]`);
    check(!(await read(page)).picked, `${where}: a second click lets it go`);
    await page.keyboard.press('Tab');  // from the body to the first focusable element
    await page.focus(`button.pick[data-index="${a}"]`);
    await page.keyboard.press('Enter');
    now = await read(page);
    check(forward(now, a) && now.pressed[0] === a, `${where}: Enter on a legend button keeps it`);
    check(page.scriptErrors.length === 0, `${where}: script errors: ${page.scriptErrors}`);
    await page.close();

    // A phone: the chart inside the screen, and a tap on a point reads it out.
    const phone = await openPage(browser, site.url('index.html'), 390, 844);
    const fits = await phone.evaluate(() => {
      const box = document.querySelector('svg.race').getBoundingClientRect();
      return box.left >= 0 && box.right <= document.documentElement.clientWidth && box.width > 300;
    });
    check(fits, `${where}: on a phone the chart fits the screen's width`);
    const small = await read(phone);
    const tiny = small.sizes.filter((s) => s.px < 11);
    check(tiny.length === 0, `${where}: on a phone the chart's labels are 11 px or more: ` +
          tiny.slice(0, 4).map((s) => `${s.text} ${s.px.toFixed(1)} px`).join(', '));
    check(small.labels.length === small.teams.length && !overlapping(small.labels),
          `${where}: on a phone an end label per line, none overlapping`);
    // A point with no other within the distance a tap reaches, tapped a little off its centre.
    const target = await phone.evaluate(() => {
      const svg = document.querySelector('svg.race');
      const reach = Number(svg.getAttribute('data-reach'));
      const points = Array.from(svg.querySelectorAll('path.pt'));
      const at = (p) => [Number(p.getAttribute('data-x')), Number(p.getAttribute('data-y'))];
      // Not at the last week, whose points have the end labels beside them. In a crowded chart
      // the point farthest from the others, if a tap off its centre still lies nearest to it.
      const last = Math.max(...points.map((p) => at(p)[0]));
      const apart = (p) => Math.min(...points.filter((q) => q !== p).map((q) =>
        Math.hypot(at(p)[0] - at(q)[0], at(p)[1] - at(q)[1])));
      const early = points.filter((p) => at(p)[0] < last);
      const alone = early.filter((p) => apart(p) > reach);
      const point = alone.length ? alone[Math.floor(alone.length / 2)]
          : early.reduce((a, b) => (apart(b) > apart(a) ? b : a), early[0]);
      if (!point || apart(point) < 30) return null;
      point.scrollIntoView({block: 'center'});
      const box = point.getBoundingClientRect();
      return {x: box.left + box.width / 2 + 4, y: box.top + box.height / 2 - 3,
              title: point.querySelector('title').textContent};
    });
    if (check(target !== null, `${where}: the chart has a point apart from the others`)) {
      await phone.touchscreen.tap(target.x, target.y);
      const shown = await phone.evaluate(() => document.querySelector('.readout').textContent);
      check(shown === target.title,
            `${where}: a tap on a point shows "${target.title}", not "${shown}"`);
    }
    check(phone.scriptErrors.length === 0, `${where}: script errors on a phone: ${phone.scriptErrors}`);
    await phone.close();
  }
});
