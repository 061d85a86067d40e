// The sites the browser checks look at, written by the real programs into a scratch folder that
// is removed when the check ends: seasons from season_generator, and the sample season of
// examples/, each with the site diamax-site writes from it.
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// A site's folder, its standings.json, whether its season is over and a file:// URL for each of
// its pages.
function describe(name, folder) {
  const json = JSON.parse(fs.readFileSync(path.join(folder, 'standings.json'), 'utf8'));
  return {
    name,
    folder,
    json,
    final: json.current_week === json.season_weeks,
    url: (page) => 'file://' + path.join(folder, page),
    teamPages: fs.readdirSync(path.join(folder, 'teams')).sort().map((file) => 'teams/' + file),
  };
}

// A scratch folder, removed when the check's process ends.
function scratchFolder() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-site-pages-'));
  process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));
  return scratch;
}

// writeSite(DIAMAX_SITE, SEASON, NAME, OPTIONS): writes the site of the season in the folder SEASON
// into SEASON/SITE, with diamax-site's OPTIONS, and describes it. Generated seasons hold a few
// faults on purpose; diamax-site reports them on stderr.
function writeSite(diamaxSite, season, name, options = []) {
  // (Resolved first: a relative path would be taken from the season's folder.)
  execFileSync(path.resolve(diamaxSite), [...options, '-o', 'SITE', 'league.dat'],
               {cwd: season, stdio: 'ignore'});
  return describe(name, path.join(season, 'SITE'));
}

// generatedSite(DIAMAX_SITE, SEASON_GENERATOR, SEASON, NAME, GENERATOR_ARGS, OPTIONS):
// season_generator writes a season into the folder SEASON (GENERATOR_ARGS: teams, players, weeks,
// seed, transactions), then its site with diamax-site's OPTIONS.
function generatedSite(diamaxSite, generator, season, name, generatorArgs, options = []) {
  execFileSync(generator, [season, ...generatorArgs], {stdio: 'ignore'});
  return writeSite(diamaxSite, season, name, options);
}

// sampleSite(DIAMAX_SITE, EXAMPLES, SEASON, NAME): the sample season's own files (league.dat,
// *.sta, *.pos) copied into the folder SEASON, then its site. Nothing else of EXAMPLES is taken:
// the sample's README has commands that write a site and reports there.
function sampleSite(diamaxSite, examples, season, name) {
  fs.mkdirSync(season);
  for (const file of fs.readdirSync(examples)) {
    if (file === 'league.dat' || file.endsWith('.sta') || file.endsWith('.pos')) {
      fs.copyFileSync(path.join(examples, file), path.join(season, file));
    }
  }
  return writeSite(diamaxSite, season, name);
}

// The sites of the checks of every page: the sample season, a generated season of 15 teams and
// 20 weeks (enough for the race chart to label only every other week), and a finished one of 15
// teams whose 30 weeks are all read (diamax-site -w 30). `args` are diamax-site,
// season_generator and the examples folder, as the test passes them.
function makeSites(args) {
  const [diamaxSite, generator, examples] = args;
  if (!diamaxSite || !generator || !examples) {
    throw new Error('usage: node CHECK.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER');
  }
  const scratch = scratchFolder();
  return [
    sampleSite(diamaxSite, examples, path.join(scratch, 'sample'), 'sample season'),
    generatedSite(diamaxSite, generator, path.join(scratch, 'generated'), '15-team season',
                  ['15', '3000', '20', '7', '1']),
    generatedSite(diamaxSite, generator, path.join(scratch, 'finished'), 'finished season',
                  ['15', '2000', '30', '23', '1'], ['-w', '30']),
  ];
}

// The site of the checks of the free-agent page and the search: a generated season of 6 teams,
// 800 players and 10 weeks, all played. `args` are diamax-site and season_generator.
function makeSite(args) {
  const [diamaxSite, generator] = args;
  if (!diamaxSite || !generator) {
    throw new Error('usage: node CHECK.js DIAMAX_SITE SEASON_GENERATOR');
  }
  return generatedSite(diamaxSite, generator, path.join(scratchFolder(), 'season'),
                       '6-team season', ['6', '800', '10', '7', '1']);
}

// A generated season of 15 teams and 30 weeks, a long season's: for the checks of what must fit
// every week. `args` are diamax-site and season_generator.
function makeLongSite(args) {
  const [diamaxSite, generator] = args;
  return generatedSite(diamaxSite, generator, path.join(scratchFolder(), 'long'), '30-week season',
                       ['15', '1500', '30', '11', '1']);
}

// The year-to-date rows of week `week` in standings.json, in standing order.
function yearRows(json, week) {
  return json.rows.filter((row) => row.scope === 'ytd' && row.week === week);
}

module.exports = {makeLongSite, makeSite, makeSites, yearRows};
