// The free-agent page: the rows are data in the page (#free-agent-data, one array per column of
// the season) and in the scripts read before this one (free-agent-values.js: each player's value
// to each team; free-agent-recent.js: his figures of recent weeks; free-agent-links.js: the key
// of his page). This script shows a page of rows of each table at a time, filtered by position
// and sorted by a column, by Value unless another is chosen. The choice lives in the URL's hash,
// so a link shows the same list:
//   pos=SS        only the players who may play SS; a batters' position hides the pitchers'
//                 table, P the batters'
//   sort=HR       the batters' order; a leading '-' (sort=-HR) turns it round
//   psort=ERA     the pitchers' order (sort= naming a column only pitchers have also sorts them)
//   all=1, pall=1 a rate column (Avg; ERA, Ratio) ranks everyone, not only the qualified
//   for=CODE      the Value column shows the value to that team, not the mean over every team
//   span=4        the figures of the last 4 weeks (span=2, span=1 likewise), not the season's
//   player=N      turns to free agent N's row and marks it
// Keys it does not know (the search's q=) are kept. A value that names no column, position, team,
// span or free agent of the page is ignored as if absent; of a key given twice the first value
// the page knows counts. Without this script the page lists every player as plain text.
(function () {
  'use strict';

  // Errors of any script on the page go into the page, where a reader (or a test) sees them.
  var errors = document.getElementById('script-errors');
  window.addEventListener('error', function (event) {
    if (errors) {
      errors.hidden = false;
      errors.textContent += event.message + ' (' + event.filename + ':' + event.lineno + ':' +
          event.colno + ')\n';
    }
  });

  var kPageRows = 50;
  var kIndexRange = 2097152; // 2^21: a sort key is value * kIndexRange + row, exact in a double
  var kDash = '\u2013';

  var data = JSON.parse(document.getElementById('free-agent-data').textContent);
  var positionTexts = data.positions;
  var clubs = data.clubs;
  var weeks = data.weeks;
  // Each player's number among all free agents, from the runs of consecutive numbers.
  [data.batters, data.pitchers].forEach(function (rows) {
    var id = [];
    for (var r = 0; r < rows.runs.length; r += 2) {
      for (var k = 0; k < rows.runs[r + 1]; ++k) id.push(rows.runs[r] + k);
    }
    rows.id = id;
  });
  var positionWords = positionTexts.map(function (text) { return text.split(' '); });

  // The data files beside the page, each used only when it holds a row for every row here.
  function fits(lists, count) {
    return Array.isArray(lists) && lists.every(function (list) {
      return Array.isArray(list) && list.length === count;
    });
  }
  var values = window.diamaxFreeAgentValues;
  if (!values || !Array.isArray(values.teams) || values.teams.length === 0 ||
      !fits(values.batters, data.batters.id.length) || !fits(values.pitchers, data.pitchers.id.length) ||
      values.batters.length !== values.teams.length || values.pitchers.length !== values.teams.length) {
    values = null;
  }
  var recent = window.diamaxFreeAgentRecent;
  if (!recent || !Array.isArray(recent.spans) || !Array.isArray(recent.batters) ||
      !Array.isArray(recent.pitchers) || recent.batters.length !== recent.spans.length ||
      recent.pitchers.length !== recent.spans.length) {
    recent = null;
  }
  var links = window.diamaxFreeAgentLinks;
  if (!links || !fits([links.batters], data.batters.id.length) ||
      !fits([links.pitchers], data.pitchers.id.length)) {
    links = null;
  }

  // The teams for= may name, and the spans span= may name (Maps: a name from the address finds
  // nothing inherited).
  var valueTeams = new Map();
  if (values) {
    values.teams.forEach(function (code, i) { if (!valueTeams.has(code)) valueTeams.set(code, i); });
  }
  var teamNames = [];
  var picker = document.getElementById('fa-for');
  if (picker) {
    Array.prototype.forEach.call(picker.options, function (option) {
      if (valueTeams.has(option.value)) teamNames[valueTeams.get(option.value)] = option.textContent;
    });
  }
  var spans = new Map();
  if (recent) {
    recent.spans.forEach(function (span, i) {
      spans.set(String(span.weeks), {index: i, weeks: span.weeks, first: span.first, last: span.last});
    });
  }

  function pad3(n) { return n < 10 ? '00' + n : n < 100 ? '0' + n : String(n); }
  function formatRate(n) {
    var sign = n < 0 ? '-' : '';
    var m = Math.abs(n);
    return sign + Math.floor(m / 1000) + '.' + pad3(m % 1000);
  }
  function formatOuts(n) {
    var sign = n < 0 ? '-' : '';
    var m = Math.abs(n);
    return sign + Math.floor(m / 3) + '.' + (m % 3);
  }
  function grouped(n) { return n.toLocaleString('en-US'); }
  // Half points, as points with one decimal.
  function formatHalves(h) { return (h / 2).toFixed(1); }
  // The mean of `sum` half points over `n` teams, rounded to one decimal, halves away from 0.
  function formatMean(sum, n) {
    var tenths = Math.floor((10 * Math.abs(sum) + n) / (2 * n));
    return (sum < 0 && tenths > 0 ? '-' : '') + (tenths / 10).toFixed(1);
  }

  var collator = typeof Intl !== 'undefined' ? new Intl.Collator(undefined, {numeric: true}) : null;

  // What both tables show: the position, the span of the figures, the team of the values.
  function View(params) {
    this.pos = positionOf(params);
    var span = first(params, 'span', function (s) { return spans.has(s); });
    this.spanKey = span;
    this.span = span ? spans.get(span) : null;
    var team = first(params, 'for', function (code) { return valueTeams.has(code); });
    this.teamCode = team;
    this.team = team ? valueTeams.get(team) : -1;
  }

  function Table(section, rows, kind, sortKey, everyoneKey, noun) {
    var self = this;
    this.section = section;
    this.rows = rows;
    this.kind = kind;
    this.count = rows.id.length;
    this.recent = recent ? recent[kind] : [];
    this.values = values ? values[kind] : null;
    this.keys = links ? links[kind] : null;
    this.sortKey = sortKey;
    this.everyoneKey = everyoneKey;
    this.noun = noun;
    this.view = section.querySelector('.fa-view');
    this.table = section.querySelector('table');
    this.headRow = this.table.tHead.rows[0];
    this.body = this.table.tBodies[0];
    this.caption = this.table.caption;
    this.pagers = Array.prototype.slice.call(section.querySelectorAll('.pager'));
    this.tools = section.querySelector('.fa-tools');
    this.everyone = section.querySelector('.fa-everyone');
    this.rule = section.querySelector('.rule');
    this.printNote = section.querySelector('.print-note');
    this.scroll = section.querySelector('.scroll');
    this.scrollFrame = section.querySelector('.scroll-frame');
    this.scrollNote = section.querySelector('.scroll-note');
    this.columns = [];
    // Maps, not objects: a name from the address (toString, __proto__) finds nothing inherited.
    this.byName = new Map();
    this.orders = new Map(); // sorted row numbers, by sort and view, made when first asked for
    this.textKeys = new Map();
    // Whether `sort` names one of this table's columns, turned round or not.
    this.sorts = function (sort) {
      return self.byName.has(sort.charAt(0) === '-' ? sort.slice(1) : sort);
    };
    this.page = 0;
    this.shownKey = null;
    this.target = -1;
    this.order = null; // the columns in the order shown
    // Each row's number from its place in the order of names.
    this.rowOfName = new Uint32Array(this.count);
    for (var i = 0; i < this.count; ++i) this.rowOfName[rows.names[i]] = i;
    Array.prototype.slice.call(this.headRow.cells).forEach(function (cell) {
      var kindOf = cell.getAttribute('data-kind');
      if (kindOf === 'value' && !self.values) {
        self.headRow.removeChild(cell);
        return;
      }
      var qualify = (cell.getAttribute('data-qualify') || '').split(':');
      var column = {
        name: cell.getAttribute('data-col'),
        kind: kindOf,
        lowFirst: cell.getAttribute('data-first') === 'low',
        qualifier: qualify.length === 2 ? qualify[0] : '',
        least: qualify.length === 2 ? Number(qualify[1]) : 0,
        cell: cell
      };
      column.figure = column.kind === 'count' || column.kind === 'outs' || column.kind === 'rate';
      self.columns.push(column);
      self.byName.set(column.name, column);
      cell.querySelector('button').addEventListener('click', function () {
        var params = ownParams();
        var next = self.sortOf(self.state(params)) === column.name ? '-' + column.name : column.name;
        params.set(self.sortKey, next);
        go(params);
      });
    });
    this.everyone.addEventListener('change', function () {
      var params = ownParams();
      if (self.everyone.checked) params.set(self.everyoneKey, '1'); else params.delete(self.everyoneKey);
      go(params);
    });
    this.pagers.forEach(function (pager) {
      pager.addEventListener('click', function (event) {
        var button = event.target.closest('button');
        if (!button || button.disabled) return;
        self.page = Number(button.getAttribute('data-page'));
        self.render(true);
        // The buttons are new: the focus goes to the one of the same name, where it can.
        var again = Array.prototype.filter.call(pager.querySelectorAll('button'), function (b) {
          return b.textContent === button.textContent && !b.disabled;
        })[0];
        if (again) again.focus({preventScroll: true});
      });
    });
    this.scroll.addEventListener('scroll', function () { self.showScrolling(); }, {passive: true});
  }

  // A figure column's values in the view's span.
  Table.prototype.figures = function (name, view) {
    return view.span ? this.recent[view.span.index][name] : this.rows[name];
  };

  // Every row's value to the view's team in half points, or the sum over every team.
  Table.prototype.valuesOf = function (view) {
    if (view.team >= 0) return this.values[view.team];
    if (!this.sums) {
      var sums = new Float64Array(this.count);
      this.values.forEach(function (list) {
        for (var i = 0; i < list.length; ++i) sums[i] += list[i];
      });
      this.sums = sums;
    }
    return this.sums;
  };

  // The column's sort keys: whole numbers; text columns by their rank in collation order, the
  // players by their place in the order of names.
  Table.prototype.keysOf = function (column, view) {
    if (column.kind === 'value') return this.valuesOf(view);
    if (column.figure) return this.figures(column.name, view);
    if (column.name === 'Player') return this.rows.names;
    if (this.textKeys.has(column.name)) return this.textKeys.get(column.name);
    var n = this.count;
    var keys = new Float64Array(n);
    var values = this.rows[column.name];
    var shared = column.name === 'Pos' ? positionTexts : clubs;
    var texts = values.map(function (p) { return shared[p]; });
    var order = new Array(n);
    var i;
    for (i = 0; i < n; ++i) order[i] = i;
    var compare = collator ? collator.compare : function (a, b) { return a < b ? -1 : a > b ? 1 : 0; };
    order.sort(function (a, b) { return compare(texts[a], texts[b]) || a - b; });
    var rank = 0;
    for (i = 0; i < n; ++i) {
      if (i > 0 && compare(texts[order[i - 1]], texts[order[i]]) !== 0) rank = i;
      keys[order[i]] = rank;
    }
    this.textKeys.set(column.name, keys);
    return keys;
  };

  // Every row number in the order `sort` asks for in the view. Equal values keep the written
  // order, and by Value the order of names; by a rate, the rows without its base (no at-bats, no
  // outs) come last either way.
  Table.prototype.orderOf = function (sort, view) {
    var reverse = sort.charAt(0) === '-';
    var column = this.byName.get(reverse ? sort.slice(1) : sort);
    var cacheKey = sort + '|' + (!column ? '' : column.kind === 'value' ? view.team
      : column.figure ? view.spanKey : '');
    if (this.orders.has(cacheKey)) return this.orders.get(cacheKey);
    var n = this.count;
    var order = new Uint32Array(n);
    var i;
    if (!column) {
      for (i = 0; i < n; ++i) order[i] = i;
    } else {
      var up = column.kind === 'text' || column.lowFirst;
      var sign = up !== reverse ? 1 : -1;
      var keys = this.keysOf(column, view);
      var byName = column.kind === 'value';
      var second = byName ? this.rows.names : null;
      var packed = new Float64Array(n);
      for (i = 0; i < n; ++i) packed[i] = sign * keys[i] * kIndexRange + (byName ? second[i] : i);
      packed.sort();
      for (i = 0; i < n; ++i) {
        var r = packed[i] % kIndexRange;
        if (r < 0) r += kIndexRange;
        order[i] = byName ? this.rowOfName[r] : r;
      }
      if (column.kind === 'rate') {
        var base = this.figures(column.qualifier, view);
        var last = [];
        var at = 0;
        for (i = 0; i < n; ++i) {
          if (base[order[i]] > 0) order[at++] = order[i]; else last.push(order[i]);
        }
        for (i = 0; i < last.length; ++i) order[at++] = last[i];
      }
    }
    this.orders.set(cacheKey, order);
    return order;
  };

  // This table's part of the hash: its sort (a column of its own or none) and the rate rule.
  Table.prototype.state = function (params) {
    var sort = first(params, this.sortKey, this.sorts);
    if (this.sortKey !== 'sort' && !sort) {
      sort = first(params, 'sort', pitchersOnly); // an older link's sort= naming a pitchers' column
    }
    return {sort: sort, everyone: params.get(this.everyoneKey) === '1'};
  };

  // The order shown: the one chosen, else by Value.
  Table.prototype.sortOf = function (state) {
    return state.sort || (this.byName.has('Value') ? 'Value' : '');
  };

  // The least of a rate column's base a player needs in the view's span.
  Table.prototype.leastOf = function (rate, view) {
    if (!view.span || weeks === 0) return rate.least;
    return rate.least / weeks * (view.span.last - view.span.first + 1);
  };

  // Shows the rows the hash asks for; `target` is a free agent's number to turn to, or -1.
  Table.prototype.apply = function (params, view, target) {
    var state = this.state(params);
    var sort = this.sortOf(state);
    var pos = view.pos;
    var key = [pos, sort, state.everyone, view.spanKey, view.team].join('|');
    // A batters' position hides the pitchers' table, P the batters'.
    this.section.hidden = pos !== '' && (pos === 'P') !== (this.kind === 'pitchers');
    if (key === this.shownKey && target < 0 && this.target < 0) return; // nothing changed here
    var name = sort.replace(/^-/, '');
    var column = this.byName.get(name);
    var rate = column && column.qualifier ? column : null;
    var order = this.orderOf(sort, view);
    var n = order.length;
    var shown = new Uint32Array(n);
    var count = 0;
    var i;
    var allowed = null;
    if (pos) {
      allowed = new Uint8Array(positionWords.length);
      for (i = 0; i < positionWords.length; ++i) allowed[i] = positionWords[i].indexOf(pos) >= 0 ? 1 : 0;
    }
    var places = this.rows.Pos;
    var rule = rate ? this.leastOf(rate, view) : 0;
    var least = rate && !state.everyone ? rule : 0;
    var qualifying = rate ? this.figures(rate.qualifier, view) : null;
    var qualified = 0;
    for (i = 0; i < n; ++i) {
      var row = order[i];
      if (allowed && allowed[places[row]] === 0) continue;
      if (rate && qualifying[row] >= rule) ++qualified;
      if (least > 0 && qualifying[row] < least) continue;
      shown[count++] = row;
    }
    this.shown = shown.subarray(0, count);
    this.shownView = view;
    var focusRow = -1;
    if (target >= 0) {
      for (i = 0; i < count; ++i) {
        if (this.rows.id[this.shown[i]] === target) {
          this.page = Math.floor(i / kPageRows);
          focusRow = target;
          break;
        }
      }
    } else if (key !== this.shownKey) {
      this.page = 0;
    }
    this.shownKey = key;
    this.target = focusRow;
    this.sorted = column || null;

    this.columns.forEach(function (c) {
      if (c.name === name) {
        var up = (c.kind === 'text' || c.lowFirst) !== (sort.charAt(0) === '-');
        c.cell.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      } else {
        c.cell.removeAttribute('aria-sort');
      }
    });
    this.tools.hidden = !rate;
    this.rule.hidden = !rate;
    this.everyone.checked = state.everyone;
    var text = grouped(this.count) + ' ' + this.noun;
    if (pos) text = grouped(count) + ' of ' + text + ' at ' + pos;
    if (rate) {
      var told = rate.qualifier === 'AB'
        ? grouped(rule) + ' at-bats or more'
        : grouped(rule / 3) + ' innings or more';
      text += state.everyone
        ? '; ' + grouped(count) + ' ranked by ' + name + ', everyone included (' + grouped(qualified) +
          ' with ' + told + ')'
        : '; ' + grouped(count) + ' ranked by ' + name + ', those with ' + told;
    }
    if (view.span) {
      text += '; figures of ' + (view.span.first === view.span.last ? 'week ' + view.span.last
        : 'weeks ' + view.span.first + '\u2013' + view.span.last);
    }
    if (this.values) {
      text += view.team >= 0 ? '; Value for ' + teamNames[view.team]
        : '; Value: the mean over ' + this.values.length + (this.values.length === 1 ? ' team' : ' teams');
    }
    this.caption.textContent = text;
    this.describe = (pos ? ' at ' + pos : '') + (column ? ', sorted by ' + name +
      (sort.charAt(0) === '-' ? ', turned round' : '') : '');
    this.render(false);
  };

  Table.prototype.cellText = function (column, row, view) {
    if (column.name === 'Player') return this.rows.Player[row];
    if (column.name === 'Pos') return positionTexts[this.rows.Pos[row]];
    if (column.name === 'Team') return clubs[this.rows.Team[row]];
    if (column.kind === 'value') {
      return view.team >= 0 ? formatHalves(this.values[view.team][row])
        : formatMean(this.valuesOf(view)[row], this.values.length);
    }
    var value = this.figures(column.name, view)[row];
    if (column.kind === 'outs') return formatOuts(value);
    if (column.kind === 'rate') {
      return this.figures(column.qualifier, view)[row] > 0 ? formatRate(value) : kDash;
    }
    return String(value);
  };

  // The columns in the order shown: on a narrow screen the sorted column comes just after the
  // player, so that both are in view without scrolling sideways.
  Table.prototype.columnOrder = function () {
    var order = this.columns.map(function (_, c) { return c; });
    var sorted = this.sorted ? this.columns.indexOf(this.sorted) : -1;
    if (narrow && narrow.matches && sorted > 1) {
      order.splice(sorted, 1);
      order.splice(1, 0, sorted);
    }
    return order;
  };

  // Writes the current page of rows (every row while the page prints) and the pagers; `moved`
  // when the reader turned the page.
  Table.prototype.render = function (moved) {
    var total = this.shown.length;
    var pages = Math.max(1, Math.ceil(total / kPageRows));
    if (this.page >= pages) this.page = pages - 1;
    var from = printing ? 0 : this.page * kPageRows;
    var to = printing ? total : Math.min(total, from + kPageRows);
    var view = this.shownView;
    var order = this.columnOrder();
    if (!this.order || this.order.join() !== order.join()) {
      var cells = this.columns;
      var head = this.headRow;
      order.forEach(function (c) { head.appendChild(cells[c].cell); });
      this.order = order;
    }
    var fragment = document.createDocumentFragment();
    var columns = this.columns;
    var targetRow = null;
    for (var i = from; i < to; ++i) {
      var row = this.shown[i];
      var tr = document.createElement('tr');
      var id = this.rows.id[row];
      tr.id = 'player-' + id;
      tr.setAttribute('data-pos', positionTexts[this.rows.Pos[row]]);
      for (var k = 0; k < order.length; ++k) {
        var column = columns[order[k]];
        var cell = document.createElement(k === 0 ? 'th' : 'td');
        if (k === 0) cell.scope = 'row';
        if (column.kind === 'text') cell.className = k === 0 ? 'text name' : 'text';
        if (column === this.sorted && k > 0) cell.className = (cell.className + ' sorted').trim();
        cell.setAttribute('data-col', column.name);
        var text = this.cellText(column, row, view);
        if (k === 0 && this.keys) {
          var link = document.createElement('a');
          link.href = 'player.html#p=' + encodeURIComponent(this.keys[row]);
          link.textContent = text;
          cell.appendChild(link);
        } else {
          cell.textContent = text;
        }
        tr.appendChild(cell);
      }
      if (id === this.target) {
        tr.className = 'target';
        tr.tabIndex = -1;
        targetRow = tr;
      }
      fragment.appendChild(tr);
    }
    this.body.textContent = '';
    this.body.appendChild(fragment);
    this.writePagers(from, to, total, pages);
    this.printNote.textContent = total === 0 ? 'Printed: no ' + this.noun + this.describe + '.'
      : to - from === total ? 'Printed: all ' + grouped(total) + ' ' + this.noun + this.describe + '.'
        : 'Printed: rows ' + grouped(from + 1) + '\u2013' + grouped(to) + ' of ' + grouped(total) +
          ' ' + this.noun + this.describe + '; the other ' + grouped(total - (to - from)) +
          ' are left out.';
    // After both tables are written, so that one layout serves both.
    if (!printing && !settling) this.showScrolling();
    if (targetRow && !printing) {
      targetRow.focus();
      targetRow.scrollIntoView({block: 'center'});
    } else if (moved) {
      this.table.scrollIntoView({block: 'start'});
    }
  };

  // Whether the table scrolls sideways, said in words and by a shade on the side it goes on.
  Table.prototype.showScrolling = function () {
    var scroll = this.scroll;
    var over = scroll.scrollWidth > scroll.clientWidth + 1;
    this.scrollNote.hidden = !over;
    this.scrollFrame.classList.toggle('overflows', over);
    this.scrollFrame.classList.toggle('at-end',
        over && scroll.scrollLeft + scroll.clientWidth >= scroll.scrollWidth - 1);
  };

  Table.prototype.writePagers = function (from, to, total, pages) {
    var self = this;
    var text = total === 0
      ? 'No ' + this.noun + ' to show'
      : 'Rows ' + grouped(from + 1) + '\u2013' + grouped(to) + ' of ' + grouped(total);
    this.pagers.forEach(function (pager, p) {
      var status = pager.querySelector('.pager-status');
      if (!status) {
        // Kept from one showing to the next; the one below the table tells a screen reader each
        // new count.
        status = document.createElement('span');
        status.className = 'pager-status';
        if (p === self.pagers.length - 1) status.setAttribute('aria-live', 'polite');
        pager.appendChild(status);
      }
      while (pager.lastChild && pager.lastChild !== status) pager.removeChild(pager.lastChild);
      status.textContent = text;
      if (pages <= 1 || printing) return;
      var page = self.page;
      [['First', 0], ['Previous', page - 1], ['Next', page + 1], ['Last', pages - 1]].forEach(function (item) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = item[0];
        button.setAttribute('data-page', String(item[1]));
        button.disabled = item[1] < 0 || item[1] >= pages || item[1] === page;
        pager.appendChild(button);
      });
    });
  };

  function readParams() {
    return new URLSearchParams(window.location.hash.replace(/^#/, ''));
  }

  // The first value of `key` in the hash that `known` accepts, or ''.
  function first(params, key, known) {
    var values = params.getAll(key);
    for (var i = 0; i < values.length; ++i) {
      if (known(values[i])) return values[i];
    }
    return '';
  }

  // The positions of the filter's links: the only ones pos= may name.
  var positions = new Set();
  Array.prototype.forEach.call(document.querySelectorAll('#filter a[data-pos]'), function (link) {
    var own = link.getAttribute('data-pos');
    if (own) positions.add(own);
  });
  function positionOf(params) {
    return first(params, 'pos', function (pos) { return positions.has(pos); });
  }

  // Whether `sort` names a column only the pitchers' table has.
  function pitchersOnly(sort) {
    return pitchers.sorts(sort) && !batters.sorts(sort);
  }

  // The hash's keys to change for a new choice: an older link's pitchers' sort= moved to psort=,
  // so that a batters' sort does not replace it.
  function ownParams() {
    var params = readParams();
    var legacy = first(params, 'sort', pitchersOnly);
    if (legacy) {
      if (!first(params, 'psort', pitchers.sorts)) params.set('psort', legacy);
      var own = first(params, 'sort', batters.sorts);
      if (own) params.set('sort', own); else params.delete('sort');
    }
    return params;
  }

  function hashOf(params) {
    var text = params.toString();
    return text ? '#' + text : '#';
  }

  // A new choice: a new hash, which the hashchange handler shows. The player marked by an
  // earlier link is let go.
  function go(params) {
    params.delete('player');
    window.location.hash = hashOf(params);
  }

  // Printing shows every row of the list as filtered and sorted; the screen a page of them.
  var printing = false;
  var settling = false; // both tables are being written
  var narrow = window.matchMedia ? window.matchMedia('(max-width: 45em)') : null;
  function watch(query, handle) {
    if (!query) return;
    if (query.addEventListener) query.addEventListener('change', handle); else query.addListener(handle);
  }

  var batters = new Table(document.getElementById('batters'), data.batters, 'batters', 'sort', 'all',
                          'batters');
  var pitchers = new Table(document.getElementById('pitchers'), data.pitchers, 'pitchers', 'psort',
                           'pall', 'pitchers');
  var tables = [batters, pitchers];

  var spanButtons = Array.prototype.slice.call(document.querySelectorAll('.fa-spans button'));
  spanButtons.forEach(function (button) {
    if (button.value && !spans.has(button.value)) button.hidden = true;
    button.addEventListener('click', function () {
      var params = ownParams();
      if (button.value) params.set('span', button.value); else params.delete('span');
      go(params);
    });
  });
  if (picker) {
    picker.addEventListener('change', function () {
      var params = ownParams();
      if (picker.value) params.set('for', picker.value); else params.delete('for');
      go(params);
    });
  }

  function apply() {
    var params = readParams();
    var player = first(params, 'player', function (n) { return /^[0-9]+$/.test(n); });
    var target = player ? Number(player) : -1;
    var view = new View(params);
    settling = true;
    tables.forEach(function (table) { table.apply(params, view, target); });
    settling = false;
    tables.forEach(function (table) { table.showScrolling(); });
    Array.prototype.forEach.call(document.querySelectorAll('#filter a'), function (link) {
      var own = link.getAttribute('data-pos');
      var next = ownParams();
      next.delete('player');
      if (own) next.set('pos', own); else next.delete('pos');
      link.href = hashOf(next);
      if (own === view.pos) link.setAttribute('aria-current', 'true'); else link.removeAttribute('aria-current');
    });
    spanButtons.forEach(function (button) {
      button.setAttribute('aria-pressed', button.value === view.spanKey ? 'true' : 'false');
    });
    if (picker) picker.value = view.teamCode;
  }

  function setPrinting(on) {
    if (printing === on) return;
    printing = on;
    tables.forEach(function (table) { table.render(false); });
  }
  window.addEventListener('beforeprint', function () { setPrinting(true); });
  window.addEventListener('afterprint', function () { setPrinting(false); });
  watch(window.matchMedia ? window.matchMedia('print') : null, function (event) {
    setPrinting(event.matches);
  });
  watch(narrow, function () { tables.forEach(function (table) { table.render(false); }); });
  window.addEventListener('resize', function () {
    tables.forEach(function (table) { table.showScrolling(); });
  });

  // A position link keeps what else the address holds now (a search typed since, for one).
  document.getElementById('filter').addEventListener('click', function (event) {
    var link = event.target.closest('a[data-pos]');
    if (!link || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    var params = ownParams();
    var own = link.getAttribute('data-pos');
    if (own) params.set('pos', own); else params.delete('pos');
    go(params);
  });
  window.addEventListener('hashchange', apply);
  document.getElementById('filter').hidden = false;
  document.getElementById('sort-note').hidden = false;
  var choices = document.getElementById('fa-choices');
  if (choices && (values || spans.size > 0)) {
    choices.hidden = false;
    var spanChoice = document.querySelector('.fa-spans');
    if (picker && !values) picker.parentNode.hidden = true;
    if (spanChoice && spans.size === 0) spanChoice.hidden = true;
  }
  var valueRule = document.getElementById('value-rule');
  if (valueRule && values) valueRule.hidden = false;
  tables.forEach(function (table) { table.view.hidden = false; });
  apply();
  document.documentElement.setAttribute('data-script', 'ready');
})();
