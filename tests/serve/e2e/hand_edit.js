// A hand edit of the data file between showing the queue and approving: the approval is refused
// with "the league changed since this page was shown", the file holds the hand edit alone and
// the move still waits; once the queue is shown again, the approval goes through after the edit.
'use strict';

const fs = require('fs');
const L = require('./lib');
const {check} = L;

const kChanged = 'the league changed since this page was shown';

L.run('hand_edit', async (env) => {
  const league = L.fixture(env);
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'kay.commissioner');
  const owner = await L.account(env, server, 'COM', 'chemain');
  const claim = await L.submit(server, owner.cookie, {kind: 'claim', player: 'p-abant-g', slot: 'P'});
  check(claim.id > 0, `the claim waits (${claim.status})`);
  const ownerPage = await L.me(server, owner.cookie);

  const queue = await L.get(server, '/app/queue', {cookie: boss.cookie});
  const form = L.forms(queue.body).find((f) => f.action === '/app/approve' && Number(f.fields.move) === claim.id);
  check(form && form.fields.version && form.fields.csrf, 'the queue shows an approval form with the version and the token');
  if (!form) return;

  const edit = 'release OWL CHECROUS K\n';
  fs.appendFileSync(league.data, edit);
  const edited = L.dataBytes(league);
  const res = await L.post(server, '/app/approve', form.fields, {cookie: boss.cookie});
  check((await L.answerText(server, boss.cookie, res)).includes(kChanged),
        `the approval is refused with "${kChanged}" (${res.status} ${L.textOf(res.body).slice(0, 200)})`);
  check(L.dataBytes(league).equals(edited), 'the data file holds only the hand edit');
  check((await L.receipt(server, owner.cookie, claim.id)).state === 'pending', 'the move still waits');
  const late = await L.post(server, '/app/move', {csrf: ownerPage.csrf, version: ownerPage.version, kind: 'claim',
                                                  player: 'p-adre-c', slot: 'P'}, {cookie: owner.cookie});
  check(late.status !== 303 && (await L.answerText(server, owner.cookie, late)).includes(kChanged),
        `an owner's move from the page before the edit is refused with "${kChanged}" (${late.status})`);

  const shownAgain = await L.get(server, '/app/queue', {cookie: boss.cookie});
  const fresh = L.forms(shownAgain.body).find((f) => f.action === '/app/approve' && Number(f.fields.move) === claim.id);
  check(fresh && fresh.fields.version !== form.fields.version, 'the queue shown again carries a new version');
  if (fresh) await L.post(server, '/app/approve', fresh.fields, {cookie: boss.cookie});
  const lines = L.linesAfter(league, edited) || [];
  check(lines.length === 1 && lines[0] === 'claim COM Abant G P G. Abant',
        `approved from the new page, the claim follows the hand edit: ${JSON.stringify(lines)}`);
  await L.stop(server);
});
