// The limits on every size and wait: a header block over 8 KiB, a body over 64 KiB, a client
// sending a byte every 500 ms, hundreds of connections held open, and a flood of 20 MB of
// headers with 1000 requests after it, which may not make the server grow by 10 MB.
'use strict';

const http = require('http');
const net = require('net');
const L = require('./lib');
const {check} = L;

// Whether a new client gets the sign-in page, within `ms`.
async function answers(server, ms = 5000) {
  const answer = await L.raw(server, `GET /app/signin HTTP/1.1\r\nHost: ${server.host}\r\nConnection: close\r\n\r\n`,
                             {timeout: ms});
  return L.rawStatus(answer) === 200;
}

// Opens `count` connections that send `prefix` and then nothing; resolves once all are open.
// They come from addresses of 10 connections each on the loopback, under the cap of one address,
// so that the cap of all connections is the one they meet.
async function hold(server, count, prefix = '') {
  const sockets = [];
  await Promise.all(Array.from({length: count}, (_, i) => new Promise((resolve) => {
    const localAddress = `127.0.1.${1 + Math.floor(i / 10)}`;
    const socket = net.connect({port: server.port, host: '127.0.0.1', localAddress}, () => {
      if (prefix) socket.write(prefix);
      resolve();
    });
    socket.on('error', resolve);
    sockets.push(socket);
  })));
  return sockets;
}

// Streams header lines of 1 KiB on `parallel` connections at a time until `total` bytes are
// taken; each connection goes on until the server closes it or it has sent 64 KiB.
async function headerFlood(server, total, parallel = 8) {
  let sent = 0;
  const line = `X-Flood: ${'f'.repeat(1013)}\r\n`;
  const one = () => new Promise((resolve) => {
    const socket = net.connect(server.port, '127.0.0.1');
    let mine = 0;
    const finish = () => { socket.destroy(); resolve(); };
    socket.on('error', finish);
    socket.on('close', finish);
    socket.on('data', () => {});
    socket.on('connect', () => {
      socket.write(`GET /app/signin HTTP/1.1\r\nHost: ${server.host}\r\n`);
      const pump = () => {
        while (!socket.destroyed && mine < 64 * 1024 && sent < total) {
          mine += line.length;
          sent += line.length;
          if (!socket.write(line)) return socket.once('drain', pump);
        }
        setTimeout(finish, 200);
      };
      pump();
    });
  });
  while (sent < total) await Promise.all(Array.from({length: parallel}, one));
  return sent;
}

// `count` GETs over `parallel` kept-alive connections, spread over a few addresses.
async function requests(server, count, parallel = 8) {
  const agent = new http.Agent({keepAlive: true, maxSockets: parallel});
  const targets = ['/app/signin', '/index.html', '/no-such-page.html', '/app/me'];
  let next = 0;
  let bad = 0;
  await Promise.all(Array.from({length: parallel}, async () => {
    while (next < count) {
      const target = targets[next++ % targets.length];
      const res = await L.get(server, target, {agent});
      if (res.status >= 500) ++bad;
    }
  }));
  agent.destroy();
  return bad;
}

L.run('request_limits', async (env) => {
  const league = L.fixture(env);
  const server = await L.start(env, league);

  // A header block over 8 KiB, as one field and as many.
  for (const [what, headers] of [['one field of 9000 bytes', `X-Big: ${'b'.repeat(9000)}\r\n`],
                                 ['300 fields of 40 bytes', Array.from({length: 300}, (_, i) => `X-H${i}: ${'h'.repeat(32)}\r\n`).join('')]]) {
    const answer = await L.raw(server, `GET /app/signin HTTP/1.1\r\nHost: ${server.host}\r\n${headers}\r\n`);
    const status = L.rawStatus(answer);
    check(status === 431 || (status === 0 && answer.closed), `a header block of ${what}: 431 or closed (${status})`);
    if (status === 431) check(/content-security-policy:[^\r\n]*frame-ancestors 'none'/i.test(answer.text), 'the 431 has the security headers');
    check(await answers(server), `after a header block of ${what} the server answers the next client`);
  }

  // A body over 64 KiB: sent, announced, and chunked.
  const big = 'name=x&passphrase=' + 'p'.repeat(70 * 1024);
  const bodies = [
    ['sent whole', `POST /app/signin HTTP/1.1\r\nHost: ${server.host}\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: ${big.length}\r\nConnection: close\r\n\r\n${big}`],
    ['announced only', `POST /app/signin HTTP/1.1\r\nHost: ${server.host}\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 10485760\r\nConnection: close\r\n\r\nname=x`],
    ['chunked', `POST /app/signin HTTP/1.1\r\nHost: ${server.host}\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n${
      Array.from({length: 9}, () => `2000\r\n${'q'.repeat(0x2000)}\r\n`).join('')}0\r\n\r\n`],
  ];
  for (const [what, bytes] of bodies) {
    const answer = await L.raw(server, bytes, {timeout: 8000});
    check(L.rawStatus(answer) === 413, `a body over 64 KiB, ${what}: 413 (${L.rawStatus(answer)} after ${answer.ms} ms)`);
  }
  check(await answers(server), 'after the big bodies the server answers');

  // A client sending a byte every 500 ms is closed after the read timeout, and the others are
  // answered meanwhile.
  const slowBytes = [`GET /app/signin HTTP/1.1\r\nHost: ${server.host}\r\nX-Slow: `, ...'s'.repeat(60)];
  const slow = L.raw(server, slowBytes, {gap: 500, timeout: 30000});
  await L.sleep(2000);
  check(await answers(server), 'while a slow client trickles, the server answers another');
  const trickled = await slow;
  console.log(`the slow client was closed after ${trickled.ms} ms`);
  check(trickled.closed && trickled.ms < 17000,
        `the slow client is closed after the read timeout (${trickled.closed ? 'closed' : 'still open'} after ${trickled.ms} ms)`);

  // Connections opened and held: idle ones, and ones in the middle of a request; then more
  // than the cap. After they close, a new client is answered.
  for (const [count, prefix] of [[200, ''], [200, `GET /app/signin HTTP/1.1\r\nHost: ${server.host}\r\n`], [300, '']]) {
    const sockets = await hold(server, count, prefix);
    const during = await answers(server, 5000);
    if (count <= 200) check(during, `with ${count} connections held, the server answers a new client`);
    for (const socket of sockets) socket.destroy();
    await L.sleep(500);
    check(await answers(server), `after ${count} held connections close, the server answers a new client`);
  }

  // Memory: warm up, then a flood of 20 MB of headers and 1000 requests.
  await requests(server, 200);
  await headerFlood(server, 2 * 1024 * 1024);
  await L.sleep(500);
  const before = L.rss(server.pid);
  const flooded = await headerFlood(server, 20 * 1024 * 1024);
  const bad = await requests(server, 1000);
  await L.sleep(500);
  const after = L.rss(server.pid);
  check(flooded >= 20 * 1024 * 1024, `the flood sent 20 MB (${flooded})`);
  check(bad === 0, `no server error among the 1000 requests (${bad})`);
  if (process.env.DIAMAX_SANITIZED) {
    // AddressSanitizer keeps freed blocks aside, so the figure tells nothing there.
    console.log('memory growth not judged: the server is built with AddressSanitizer');
  } else {
    check(after - before < 10 * 1024, `the server grows by less than 10 MB (${before} KiB -> ${after} KiB)`);
  }
  console.log(`resident memory: ${before} KiB before the flood, ${after} KiB after`);
  check(await answers(server), 'after the flood the server answers');
  await L.stop(server);
});
