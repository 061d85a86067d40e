// A site to check, made by the real programs: season_generator writes a small season into a
// scratch folder and diamax-site writes its site there.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// makeSite(DIAMAX_SITE, SEASON_GENERATOR, [TEAMS, PLAYERS, WEEKS, SEED]) -> {site, remove()}
function makeSite(diamaxSite, generator, shape = ['6', '800', '10', '7']) {
  diamaxSite = path.resolve(diamaxSite);
  generator = path.resolve(generator);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-site-check-'));
  const season = path.join(folder, 'season');
  childProcess.execFileSync(generator, [season, ...shape, '1'], {stdio: 'ignore'});
  // The generated season holds a few faults on purpose; diamax-site reports them on stderr.
  childProcess.execFileSync(diamaxSite, ['-o', path.join(folder, 'site'), 'league.dat'],
                            {cwd: season, stdio: 'ignore'});
  return {
    site: path.join(folder, 'site'),
    remove() { fs.rmSync(folder, {recursive: true, force: true}); },
  };
}

// The page's data as its script reads it, with each free agent's number.
async function freeAgentData(page) {
  return page.evaluate(() => {
    const data = JSON.parse(document.getElementById('free-agent-data').textContent);
    for (const rows of [data.batters, data.pitchers]) {
      rows.id = [];
      for (let r = 0; r < rows.runs.length; r += 2) {
        for (let k = 0; k < rows.runs[r + 1]; ++k) rows.id.push(rows.runs[r] + k);
      }
    }
    return data;
  });
}

module.exports = {makeSite, freeAgentData};
