// The player search of every page: typing part of a name lists the players who hold it, every
// player of the season, with their positions, club, status and fantasy team, by last name; each
// links to his page (player.html#p=KEY). The players come from players.js beside this script,
// loaded when the field is first used, in the order of their last names. The query lives in the
// URL's hash as q= (other keys are kept), so a link or the back button shows the same list.
(function () {
  'use strict';

  var kShown = 30; // results listed; more are counted

  var box = document.getElementById('player-search');
  var script = document.currentScript;
  if (!box || !script) return;
  var input = document.getElementById('player-search-q');
  var panel = document.getElementById('player-search-panel');
  var status = document.getElementById('player-search-status');
  var list = document.getElementById('player-search-results');
  var dataUrl = new URL('players.js', script.src).href;
  var root = dataUrl.slice(0, dataUrl.length - 'players.js'.length);
  var here = window.location.href.replace(/#.*$/, '');

  var players = null; // window.diamaxPlayers, with the names folded for matching
  var loading = false;
  var waiting = [];

  // Lower case without accents, so "pena" finds "Peña".
  function fold(text) {
    var lower = text.toLowerCase();
    return /[^\u0000-\u007f]/.test(lower) ? lower.normalize('NFD').replace(/[\u0300-\u036f]/g, '') : lower;
  }

  function load(then) {
    if (players) {
      then();
      return;
    }
    waiting.push(then);
    if (loading) return;
    loading = true;
    var tag = document.createElement('script');
    tag.src = dataUrl;
    tag.onload = function () {
      var data = window.diamaxPlayers;
      if (!data) return;
      data.folded = data.name.map(fold);
      // Where each last name begins: after the initials (or the first names) and their blank.
      data.last = data.folded.map(function (name) { return name.lastIndexOf(' ') + 1; });
      players = data;
      var calls = waiting;
      waiting = [];
      calls.forEach(function (call) { call(); });
    };
    tag.onerror = function () {
      panel.hidden = false;
      status.textContent = 'The list of players could not be read.';
    };
    document.head.appendChild(tag);
  }

  function readParams() {
    return new URLSearchParams(window.location.hash.replace(/^#/, ''));
  }

  // Keeps the query in the address without a new history entry per keystroke.
  function remember(query) {
    var params = readParams();
    if ((params.get('q') || '') === query) return;
    if (query) params.set('q', query); else params.delete('q');
    var text = params.toString();
    history.replaceState(history.state, '', text ? '#' + text : here);
  }

  function teamOf(i) { return players.team[i] >= 0 ? players.teams[players.team[i]] : null; }
  function linkOf(i) { return root + 'player.html#p=' + encodeURIComponent(players.key[i]); }

  function part(className, text) {
    var span = document.createElement('span');
    span.className = className;
    span.textContent = text;
    return span;
  }

  // Lists the players whose folded names hold every word of the folded query ("abat r" finds
  // "R. Abatton"): first those whose last name begins with the first word, then those with
  // another word of the name that begins with it, then the rest; each group in the list's order,
  // by last name.
  function show(query) {
    var words = fold(query).split(/[\s,]+/).filter(function (word) { return word !== ''; });
    list.textContent = '';
    if (words.length === 0) {
      panel.hidden = true;
      status.textContent = '';
      return;
    }
    var wanted = words[0];
    var others = words.slice(1);
    var folded = players.folded;
    var groups = [[], [], []];
    var count = 0;
    for (var i = 0; i < folded.length; ++i) {
      var name = folded[i];
      var at = name.indexOf(wanted);
      if (at < 0) continue;
      var all = true;
      for (var w = 0; w < others.length && all; ++w) all = name.indexOf(others[w]) >= 0;
      if (!all) continue;
      ++count;
      var group = 2;
      if (name.startsWith(wanted, players.last[i])) {
        group = 0;
      } else {
        // The first word may stand inside one word of the name and at the start of a later one.
        for (; at >= 0 && group === 2; at = name.indexOf(wanted, at + 1)) {
          if (at === 0 || /[\s,.'-]/.test(name.charAt(at - 1))) group = 1;
        }
      }
      if (groups[group].length < kShown) groups[group].push(i);
    }
    var picked = groups[0].concat(groups[1], groups[2]).slice(0, kShown);
    var fragment = document.createDocumentFragment();
    picked.forEach(function (p) {
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = linkOf(p);
      link.appendChild(part('name', players.name[p]));
      link.appendChild(part('club', players.clubs[players.club[p]]));
      var positions = players.positions[players.pos[p]];
      link.appendChild(part('detail', (positions ? positions + ' \u00b7 ' : '') +
                                      players.statuses[players.status[p]]));
      var team = teamOf(p);
      link.appendChild(part('team', team ? team[1] : ''));
      if (team) link.lastChild.title = team[0];
      item.appendChild(link);
      fragment.appendChild(item);
    });
    list.appendChild(fragment);
    status.textContent = count === 0
      ? 'No player\u2019s name holds \u201c' + query.trim() + '\u201d.'
      : count === 1
        ? '1 player'
        : count > picked.length
          ? count.toLocaleString('en-US') + ' players; the first ' + picked.length + ' shown'
          : count + ' players';
    panel.hidden = false;
  }

  function run() {
    var query = input.value;
    remember(query);
    if (!query.trim()) {
      show('');
      return;
    }
    load(function () { show(input.value); });
  }

  function links() { return Array.prototype.slice.call(list.querySelectorAll('a')); }

  input.addEventListener('input', run);
  // The list closes when the reader turns to the page, and opens again with the field.
  input.addEventListener('focus', function () {
    load(function () { if (input.value.trim() && panel.hidden) show(input.value); });
  });
  document.addEventListener('click', function (event) {
    if (!box.contains(event.target)) panel.hidden = true;
  });
  input.addEventListener('keydown', function (event) {
    var found = links();
    if (event.key === 'Enter' && found.length > 0) {
      event.preventDefault();
      window.location.href = found[0].href;
    } else if (event.key === 'ArrowDown' && found.length > 0) {
      event.preventDefault();
      found[0].focus();
    } else if (event.key === 'Escape') {
      input.value = '';
      run();
    }
  });
  list.addEventListener('keydown', function (event) {
    var found = links();
    var at = found.indexOf(document.activeElement);
    if (at < 0) return;
    if (event.key === 'ArrowDown' && at + 1 < found.length) {
      event.preventDefault();
      found[at + 1].focus();
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      (at > 0 ? found[at - 1] : input).focus();
    } else if (event.key === 'Escape') {
      input.focus();
      panel.hidden = true;
    }
  });
  // The address changed by hand or by the back button: show its query.
  window.addEventListener('hashchange', function () {
    var query = readParams().get('q') || '';
    if (query !== input.value) {
      input.value = query;
      run();
    }
  });

  box.hidden = false;
  var initial = readParams().get('q') || '';
  if (initial) {
    input.value = initial;
    run();
  }
})();
