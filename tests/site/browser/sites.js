// The sites the browser checks look at, written by the real programs into a scratch folder: the
// sample season of examples/ and a generated season of 15 teams and 20 weeks (enough for the
// race chart to label only every other week). Removed when the check ends.
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// A site's folder, its standings.json and a file:// URL for each of its pages.
function describe(name, folder) {
  const json = JSON.parse(fs.readFileSync(path.join(folder, 'standings.json'), 'utf8'));
  return {
    name,
    folder,
    json,
    url: (page) => 'file://' + path.join(folder, page),
    teamPages: fs.readdirSync(path.join(folder, 'teams')).sort().map((file) => 'teams/' + file),
  };
}

// Writes the sites: `args` are diamax-site, season_generator and the examples folder, as the test
// passes them.
function makeSites(args) {
  const [site, generator, examples] = args;
  if (!site || !generator || !examples) {
    throw new Error('usage: node CHECK.js DIAMAX_SITE SEASON_GENERATOR EXAMPLES_FOLDER');
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-site-pages-'));
  process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));
  const sample = path.join(scratch, 'sample');
  fs.cpSync(examples, sample, {recursive: true});
  const generated = path.join(scratch, 'generated');
  execFileSync(generator, [generated, '15', '3000', '20', '7', '1'], {stdio: 'ignore'});
  for (const season of [sample, generated]) {
    execFileSync(site, ['-o', 'SITE', 'league.dat'], {cwd: season, stdio: 'ignore'});
  }
  return [describe('sample season', path.join(sample, 'SITE')),
          describe('15-team season', path.join(generated, 'SITE'))];
}

// The year-to-date rows of week `week` in standings.json, in standing order.
function yearRows(json, week) {
  return json.rows.filter((row) => row.scope === 'ytd' && row.week === week);
}

module.exports = {makeSites, yearRows};
