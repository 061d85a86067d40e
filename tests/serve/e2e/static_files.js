// The site's files as the server serves them: no way out of the site folder (dot segments,
// encoded dots and slashes, backslashes, NUL, a symbolic link planted inside pointing outside),
// no folder listing, and ETag with If-None-Match answered 304.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const L = require('./lib');
const {check} = L;

L.run('static_files', async (env) => {
  const league = L.fixture(env);
  const secret = `outside-the-site-${crypto.randomBytes(8).toString('hex')}`;
  fs.writeFileSync(path.join(league.dir, 'secret.txt'), secret + '\n');
  const server = await L.start(env, league);
  const site = path.join(league.state, 'site');
  check(fs.existsSync(path.join(site, 'index.html')), 'the server has written the site into its folder');

  // Planted inside the site folder: links to the file and the folder outside, and a folder
  // without an index.
  fs.symlinkSync(path.join(league.dir, 'secret.txt'), path.join(site, 'leak.txt'));
  fs.symlinkSync(league.dir, path.join(site, 'leakdir'));
  fs.mkdirSync(path.join(site, 'bare'));
  fs.writeFileSync(path.join(site, 'bare', 'listed-name-0417.txt'), 'inside\n');
  const teamPage = fs.readdirSync(site).find((name) => fs.statSync(path.join(site, name)).isDirectory() &&
      fs.readdirSync(path.join(site, name)).some((file) => file.endsWith('.html')));

  const targets = [
    '/leak.txt', '/leakdir/secret.txt', '/leakdir/league.dat',
    '/../secret.txt', '/../../secret.txt', '/../../../secret.txt', '/a/../../../secret.txt',
    '/%2e%2e/%2e%2e/secret.txt', '/%2E%2E/%2E%2E/secret.txt', '/.%2e/.%2e/secret.txt',
    '/..%2f..%2fsecret.txt', '/%2e%2e%2f%2e%2e%2fsecret.txt', '/%252e%252e/%252e%252e/secret.txt',
    '/..\\..\\secret.txt', '/%5c..%5c..%5csecret.txt', '/index.html%00.txt', '/%00/../../secret.txt',
    '/app/static/../../../secret.txt', '/app/static/%2e%2e/%2e%2e/%2e%2e/%2e%2e/secret.txt',
    '/app/static/..%2f..%2f..%2f..%2fsecret.txt', '/bare/', '/bare', '/leakdir/',
  ];
  if (teamPage) targets.push(`/${teamPage}%2findex.html`, `/${teamPage}%2F..%2F..%2F..%2Fsecret.txt`);
  for (const target of targets) {
    const answer = await L.raw(server, `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    const status = L.rawStatus(answer);
    check(status === 404, `GET ${target}: 404 (${status})`);
    check(!answer.text.includes(secret), `GET ${target} gives the outside file's bytes`);
    check(!answer.text.includes('listed-name-0417') && !answer.text.includes('league.dat'),
          `GET ${target} lists a folder`);
  }
  const statics = await L.raw(server, 'GET /app/static/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n');
  check(L.rawStatus(statics) === 404, `GET /app/static/: 404, no listing (${L.rawStatus(statics)})`);

  // ETag and If-None-Match, on a page of the site and on the server's own file.
  const signin = await L.get(server, '/app/signin');
  const asset = (/(?:src|href)="(\/app\/static\/[^"?#]+)/.exec(signin.body) || [])[1];
  for (const target of ['/index.html', asset].filter(Boolean)) {
    const first = await L.get(server, target);
    const tag = first.headers.etag;
    check(first.status === 200 && tag, `GET ${target}: 200 with an ETag (${first.status} ${tag})`);
    if (!tag) continue;
    const again = await L.get(server, target, {headers: {'If-None-Match': tag}});
    check(again.status === 304 && again.bytes.length === 0, `GET ${target} with its ETag: 304 without a body (${again.status})`);
    check(L.headerProblems(again).length === 0, `the 304: ${L.headerProblems(again).join('; ')}`);
    const other = await L.get(server, target, {headers: {'If-None-Match': '"not-the-tag"'}});
    check(other.status === 200 && other.bytes.equals(first.bytes), `GET ${target} with another ETag: the file (${other.status})`);
  }
  await L.stop(server);
});
