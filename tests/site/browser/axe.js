// axe-core finds no violation of impact serious or critical on any page of the site: index.html
// at desktop and phone widths (and with a team's line brought forward), every week's page, every
// team page, moves.html plain and filtered, and the frame of free-agents.html. The tap targets
// are at least 24 px: axe-core's target-size rule, which it leaves off by default, runs too.
//   node axe.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER
'use strict';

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

run('axe', async (browser) => {
  for (const site of makeSites(process.argv.slice(2))) {
    const at = (page) => `${site.name}, ${page}`;
    await clean(browser, site.url('index.html'), at('index.html'));
    await clean(browser, site.url('index.html'), at('index.html on a phone'), 390, 844);
    await clean(browser, site.url('index.html'), at('index.html, a line forward'), 1280, 900,
                (page) => page.click('button.pick'));
    for (let week = 1; week <= site.json.weeks.length; ++week) {
      await clean(browser, site.url(`week-${week}.html`), at(`week-${week}.html`));
    }
    await clean(browser, site.url(`week-1.html`), at('week-1.html on a phone'), 390, 844);
    for (const file of site.teamPages) await clean(browser, site.url(file), at(file));
    await clean(browser, site.url(site.teamPages[0]), at(`${site.teamPages[0]} on a phone`), 390,
                844);
    await clean(browser, site.url('moves.html'), at('moves.html'));
    const team = site.json.teams[0].team;
    await clean(browser, site.url('moves.html') + '#team=' + encodeURIComponent(team),
                at(`moves.html#team=${team} on a phone`), 390, 844);
    await clean(browser, site.url('free-agents.html'), at('free-agents.html'));
  }
});
