// player.html: the player the address names (#p=KEY; other keys, as the search's q=, are kept).
// His data is in one of the data files player-data-N.js beside this page, the one the hash of his
// key names; it is read with a <script> element, which works from file:// as well. The page
// shows his club, positions and status, the fantasy teams that held him, and his figures week by
// week: each week's own line and the season to date after it.
'use strict';

(function () {
  const source = document.getElementById('player-site');
  if (!source) return;
  const site = JSON.parse(source.textContent);
  const heading = document.getElementById('player-name');
  const facts = document.getElementById('player-facts');
  const note = document.getElementById('player-note');
  const teamsSection = document.getElementById('player-teams');
  const teamsBox = document.getElementById('player-teams-table');
  const teamsNote = document.getElementById('player-teams-note');
  const weeksSection = document.getElementById('player-weeks');
  const weeksBox = document.getElementById('player-weeks-table');
  const titleTail = document.title.replace(/^[^\u2013]*/, '');

  const kDigits = '0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
  const kDash = '\u2013';
  const kBatting = {heads: ['AB', 'H', 'HR', 'RBI', 'SB', 'Avg'],
    labels: ['At-bats', 'Hits', 'Home runs', 'Runs batted in', 'Stolen bases', 'Batting average']};
  const kPitching = {heads: ['IP', 'W', 'Sv', 'ER', 'BB', 'H', 'ERA', 'Ratio'],
    labels: ['Innings pitched', 'Wins', 'Saves', 'Earned runs', 'Walks', 'Hits',
      'Earned run average', 'Walks and hits per inning']};

  // The data file of a key: FNV-1a of its bytes (a key is ASCII), as diamax-site computes it.
  function fileOf(key) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < key.length; ++i) {
      hash ^= key.charCodeAt(i) & 0xff;
      hash = Math.imul(hash, 0x01000193) >>> 0;
    }
    return hash % site.files;
  }

  const loading = new Map();
  function load(file) {
    if (!loading.has(file)) {
      loading.set(file, new Promise((resolve, reject) => {
        const tag = document.createElement('script');
        tag.src = 'player-data-' + file + '.js';
        tag.onload = () => {
          const data = window.diamaxPlayerData && window.diamaxPlayerData[file];
          if (data) resolve(data); else reject(new Error('no data'));
        };
        tag.onerror = () => reject(new Error('not read'));
        document.head.appendChild(tag);
      }));
    }
    return loading.get(file);
  }

  // The numbers of a weeks text: one character each, or a decimal between two '_'.
  function decode(text) {
    const numbers = [];
    for (let i = 0; i < text.length;) {
      if (text[i] === '_') {
        const end = text.indexOf('_', i + 1);
        numbers.push(Number(text.slice(i + 1, end)));
        i = end + 1;
      } else {
        numbers.push(kDigits.indexOf(text[i]));
        i += 1;
      }
    }
    return numbers;
  }

  // num / den * scale with three decimals as printf's %.3f writes the quotient: halfway cases
  // (which are exact) go to the even last digit. A dash when den is 0.
  function rate(num, den, scale) {
    if (den === 0) return kDash;
    const negative = (num < 0) !== (den < 0) && num !== 0;
    const n = Math.abs(num) * scale * 1000;
    const d = Math.abs(den);
    let units = Math.floor(n / d);
    const rest = n - units * d;
    if (2 * rest > d || (2 * rest === d && units % 2 === 1)) units += 1;
    const frac = String(units % 1000).padStart(3, '0');
    return (negative ? '-' : '') + Math.floor(units / 1000) + '.' + frac;
  }

  function innings(outs) {
    const magnitude = Math.abs(outs);
    return (outs < 0 ? '-' : '') + Math.floor(magnitude / 3) + '.' + (magnitude % 3);
  }

  // The cells of one line of counts: AB H HR RBI SB, or outs W Sv ER BB H.
  function figures(counts, pitcher) {
    if (pitcher) {
      const [outs, w, sv, er, bb, h] = counts;
      return [innings(outs), w, sv, er, bb, h, rate(er, outs, 27), rate(bb + h, outs, 3)];
    }
    const [ab, h, hr, rbi, sb] = counts;
    return [ab, h, hr, rbi, sb, rate(h, ab, 1)];
  }

  function element(tag, text, className) {
    const node = document.createElement(tag);
    if (text !== undefined && text !== null) node.textContent = String(text);
    if (className) node.className = className;
    return node;
  }

  function head(row, text, className, label) {
    const th = element('th', null, className);
    th.scope = 'col';
    if (label) {
      th.appendChild(document.createTextNode(text));
      th.appendChild(element('span', ' (' + label + ')', 'vh'));
    } else {
      th.textContent = text;
    }
    row.appendChild(th);
    return th;
  }

  function weekName(week) {
    return week === 0 ? 'the draft' : 'week ' + week;
  }

  function teamLink(team) {
    const [name, code, url] = site.teams[team] || ['', '?', ''];
    const link = element('a', code);
    link.href = url;
    link.title = name;
    return link;
  }

  function moveText(move) {
    const [week, kind, slot, toSlot] = move;
    // Only a move between slots names the slot it enters.
    const what = site.moves[kind] + ' (' + (toSlot ? slot + ' \u2192 ' + toSlot : slot) + ')';
    return (week === 0 ? 'Draft' : 'After week ' + week) + ': ' + what;
  }

  // A table with its caption for screen readers and a head whose first row spans `blank` columns
  // with nothing, then heads each group of `span` figure columns.
  function groupedTable(className, caption, blank, groups, span) {
    const table = element('table', null, className);
    table.appendChild(element('caption', caption, 'vh'));
    const thead = element('thead');
    const top = element('tr');
    const empty = element('td');
    empty.colSpan = blank;
    top.appendChild(empty);
    for (const text of groups) {
      const group = head(top, text, 'group split');
      group.scope = 'colgroup';
      group.colSpan = span;
    }
    thead.appendChild(top);
    return {table, thead};
  }

  function weeksText(stint) {
    const [, , from, to] = stint;
    if (to < from) return 'from week ' + from;
    return from === to ? 'week ' + from : 'weeks ' + from + kDash + to;
  }

  function showTeams(stints, pitcher) {
    teamsBox.textContent = '';
    teamsNote.textContent = stints.length === 0
      ? 'No fantasy team has held him this season.'
      : 'Each stint on a team\u2019s roster, the first first, with what the team counts of him ' +
        'over it.';
    if (stints.length === 0) return;
    const columns = pitcher ? kPitching : kBatting;
    const {table, thead} = groupedTable('player-teams', 'His stints on fantasy rosters', 7,
                                        ['Counted for the team'], columns.heads.length);
    const row = element('tr');
    for (const text of ['Team', 'Slot', 'Weeks', 'Salary', 'Contract', 'Now', 'Moves']) {
      head(row, text, text === 'Salary' ? '' : 'text');
    }
    columns.heads.forEach((text, i) => head(row, text, i === 0 ? 'split' : '', columns.labels[i]));
    thead.appendChild(row);
    table.appendChild(thead);
    const body = element('tbody');
    for (const stint of stints) {
      const [team, slot, , , state, salary, contract, counts, moves] = stint;
      const tr = element('tr');
      const name = element('th', null, 'text');
      name.scope = 'row';
      name.appendChild(teamLink(team));
      tr.appendChild(name);
      tr.appendChild(element('td', slot, 'text'));
      tr.appendChild(element('td', weeksText(stint), 'text'));
      tr.appendChild(element('td', salary));
      tr.appendChild(element('td', contract, 'text'));
      tr.appendChild(element('td', site.states[state], 'text'));
      const list = element('td', null, 'text moves');
      moves.forEach((move, i) => {
        if (i > 0) list.appendChild(element('br'));
        list.appendChild(document.createTextNode(moveText(move)));
      });
      tr.appendChild(list);
      figures(counts, pitcher).forEach((value, i) => tr.appendChild(element('td', value, i === 0 ? 'split' : '')));
      body.appendChild(tr);
    }
    table.appendChild(body);
    teamsBox.appendChild(table);
  }

  // The fantasy teams whose stints count week `week`.
  function ownersOf(stints, week) {
    return stints.filter((s) => s[2] <= week && week <= s[3]).map((s) => s[0]);
  }

  function showWeeks(weeks, stints, pitcher) {
    weeksBox.textContent = '';
    if (site.week === 0) {
      weeksBox.appendChild(element('p', 'No week has been played yet.', 'note'));
      return;
    }
    const columns = pitcher ? kPitching : kBatting;
    const used = pitcher ? 6 : 5;
    // The season to date after each week, from the weeks it changed in.
    const numbers = decode(weeks);
    const changed = new Map();
    const total = new Array(used).fill(0);
    for (let at = 0, week = 0; at + used < numbers.length; at += used + 1) {
      week += numbers[at];
      const own = numbers.slice(at + 1, at + 1 + used);
      own.forEach((value, i) => { total[i] += value; });
      changed.set(week, {own, total: total.slice()});
    }
    const {table, thead} = groupedTable('player-weeks', 'His figures week by week', 3,
                                        ['The week', 'Season to date'], columns.heads.length);
    const row = element('tr');
    head(row, 'Week', 'text');
    head(row, 'Date', 'text');
    head(row, 'Team', 'text', 'Fantasy team');
    for (let scope = 0; scope < 2; ++scope) {
      columns.heads.forEach((text, i) => head(row, text, i === 0 ? 'split' : '', columns.labels[i]));
    }
    thead.appendChild(row);
    table.appendChild(thead);
    const body = element('tbody');
    const zeros = new Array(used).fill(0);
    let season = zeros;
    for (let week = 1; week <= site.week; ++week) {
      const line = changed.get(week);
      const own = line ? line.own : zeros;
      if (line) season = line.total;
      const tr = element('tr');
      tr.setAttribute('data-week', week);
      const th = element('th', week, 'text');
      th.scope = 'row';
      tr.appendChild(th);
      tr.appendChild(element('td', site.dates[week - 1] || '', 'text'));
      const owners = element('td', null, 'text');
      ownersOf(stints, week).forEach((team, i) => {
        if (i > 0) owners.appendChild(document.createTextNode(' '));
        owners.appendChild(teamLink(team));
      });
      tr.appendChild(owners);
      for (const counts of [own, season]) {
        figures(counts, pitcher).forEach((value, i) =>
          tr.appendChild(element('td', value, i === 0 ? 'split' : '')));
      }
      if (!line) tr.className = 'idle';
      body.appendChild(tr);
    }
    table.appendChild(body);
    weeksBox.appendChild(table);
  }

  function showFacts(key, player, data) {
    const [name, club, positions, availability, status, , stints] = player;
    const pitcher = key.startsWith('p-');
    heading.textContent = name;
    document.title = name + (titleTail ? ' ' + titleTail : '');
    facts.textContent = '';
    const parts = [];
    parts.push(element('span', (pitcher ? 'Pitcher' : 'Batter') + ', ' +
                       (data.clubs[club] || 'no club'), 'club'));
    if (data.positions[positions]) parts.push(element('span', data.positions[positions], 'positions'));
    const held = stints.filter((s) => s[4] !== 2);
    const owner = element('span', null, 'owner');
    if (held.length > 0) {
      owner.appendChild(document.createTextNode(site.states[held[held.length - 1][4]] + ' on '));
      const team = held[held.length - 1][0];
      const link = element('a', (site.teams[team] || ['?'])[0]);
      link.href = (site.teams[team] || ['', '', ''])[2];
      owner.appendChild(link);
    } else {
      owner.textContent = site.availability[availability] || '';
    }
    parts.push(owner);
    if (status) parts.push(element('span', status, 'status'));
    parts.forEach((part, i) => {
      if (i > 0) facts.appendChild(document.createTextNode(' \u00b7 '));
      facts.appendChild(part);
    });
  }

  function showMissing(text) {
    heading.textContent = 'Player';
    facts.textContent = '';
    note.textContent = text;
    note.hidden = false;
    teamsSection.hidden = true;
    weeksSection.hidden = true;
    teamsBox.textContent = '';
    weeksBox.textContent = '';
  }

  let shown = null;
  async function show() {
    const key = new URLSearchParams(location.hash.replace(/^#/, '')).get('p') || '';
    if (key === shown) return;
    shown = key;
    document.documentElement.removeAttribute('data-player');
    if (key === '') {
      showMissing('Choose a player\u2019s name on any page of the site, or find him with the ' +
                  'search field above.');
    } else {
      let data = null;
      try {
        data = await load(fileOf(key));
      } catch (_) {
        showMissing('The players\u2019 data could not be read.');
      }
      if (data && shown === key) {
        const list = data.players;
        let at = -1;
        for (let i = 0; i < list.length; i += 2) {
          if (list[i] === key) {
            at = i;
            break;
          }
        }
        if (at < 0) {
          showMissing('No player of this season has the key \u201c' + key + '\u201d.');
        } else {
          const player = list[at + 1];
          const pitcher = key.startsWith('p-');
          showFacts(key, player, data);
          note.hidden = true;
          showTeams(player[6], pitcher);
          showWeeks(player[5], player[6], pitcher);
          teamsSection.hidden = false;
          weeksSection.hidden = false;
        }
      }
    }
    if (shown === key) document.documentElement.setAttribute('data-player', 'ready');
  }

  window.addEventListener('hashchange', show);
  show();
})();
