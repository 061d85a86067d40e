// The free-agent page: the rows are data in the page (#free-agent-data, one array per column);
// this script shows a page of rows of each table at a time, filtered by position and sorted by a
// column. The choice lives in the URL's hash, so a link shows the same list:
//   pos=SS        only the players who may play SS (both tables)
//   sort=HR       the batters' order; a leading '-' (sort=-HR) turns it round
//   psort=ERA     the pitchers' order (sort= naming a column only pitchers have also sorts them)
//   all=1, pall=1 a rate column (Avg; ERA, Ratio) ranks everyone, not only the qualified
//   player=N      turns to free agent N's row and marks it
// Keys it does not know (the search's q=) are kept. A value that names no column, position or
// free agent of the page is ignored as if absent; of a key given twice the first value the page
// knows counts. Without this script the page lists every player as plain text.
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

  var data = JSON.parse(document.getElementById('free-agent-data').textContent);
  var positionTexts = data.positions;
  var clubs = data.clubs;
  // Each player's number among all free agents, from the runs of consecutive numbers.
  [data.batters, data.pitchers].forEach(function (rows) {
    var id = [];
    for (var r = 0; r < rows.runs.length; r += 2) {
      for (var k = 0; k < rows.runs[r + 1]; ++k) id.push(rows.runs[r] + k);
    }
    rows.id = id;
  });
  var positionWords = positionTexts.map(function (text) { return text.split(' '); });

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

  var collator = typeof Intl !== 'undefined' ? new Intl.Collator(undefined, {numeric: true}) : null;

  function Table(section, rows, sortKey, everyoneKey, noun) {
    var self = this;
    this.section = section;
    this.rows = rows;
    this.count = rows.id.length;
    this.sortKey = sortKey;
    this.everyoneKey = everyoneKey;
    this.noun = noun;
    this.view = section.querySelector('.fa-view');
    this.table = section.querySelector('table');
    this.body = this.table.tBodies[0];
    this.caption = this.table.caption;
    this.pager = section.querySelector('.pager');
    this.tools = section.querySelector('.fa-tools');
    this.everyone = section.querySelector('.fa-everyone');
    this.columns = [];
    // Maps, not objects: a name from the address (toString, __proto__) finds nothing inherited.
    this.byName = new Map();
    this.orders = new Map(); // sorted row numbers, by sort text, made when first asked for
    // Whether `sort` names one of this table's columns, turned round or not.
    this.sorts = function (sort) {
      return self.byName.has(sort.charAt(0) === '-' ? sort.slice(1) : sort);
    };
    this.page = 0;
    this.shownKey = null;
    this.target = -1;
    Array.prototype.forEach.call(this.table.tHead.rows[0].cells, function (cell) {
      var qualify = (cell.getAttribute('data-qualify') || '').split(':');
      var column = {
        name: cell.getAttribute('data-col'),
        kind: cell.getAttribute('data-kind'),
        lowFirst: cell.getAttribute('data-first') === 'low',
        qualifier: qualify.length === 2 ? qualify[0] : '',
        least: qualify.length === 2 ? Number(qualify[1]) : 0,
        cell: cell,
        keys: null
      };
      column.values = rows[column.name];
      self.columns.push(column);
      self.byName.set(column.name, column);
      cell.querySelector('button').addEventListener('click', function () {
        var params = ownParams();
        var next = self.state(params).sort === column.name ? '-' + column.name : column.name;
        params.set(self.sortKey, next);
        go(params);
      });
    });
    this.everyone.addEventListener('change', function () {
      var params = ownParams();
      if (self.everyone.checked) params.set(self.everyoneKey, '1'); else params.delete(self.everyoneKey);
      go(params);
    });
    this.pager.addEventListener('click', function (event) {
      var button = event.target.closest('button');
      if (!button || button.disabled) return;
      self.page = Number(button.getAttribute('data-page'));
      self.render(true);
      // The buttons are new: the focus goes to the one of the same name, where it can.
      var again = Array.prototype.filter.call(self.pager.querySelectorAll('button'), function (b) {
        return b.textContent === button.textContent && !b.disabled;
      })[0];
      if (again) again.focus({preventScroll: true});
    });
  }

  // The column's sort keys: whole numbers, text columns by their rank in collation order.
  Table.prototype.keysOf = function (column) {
    if (column.keys) return column.keys;
    var n = this.count;
    var keys = new Float64Array(n);
    var values = column.values;
    var i;
    if (column.kind === 'text') {
      var shared = column.name === 'Pos' ? positionTexts : column.name === 'Team' ? clubs : null;
      var texts = shared ? values.map(function (p) { return shared[p]; }) : values;
      var order = new Array(n);
      for (i = 0; i < n; ++i) order[i] = i;
      var compare = collator ? collator.compare : function (a, b) { return a < b ? -1 : a > b ? 1 : 0; };
      order.sort(function (a, b) { return compare(texts[a], texts[b]) || a - b; });
      var rank = 0;
      for (i = 0; i < n; ++i) {
        if (i > 0 && compare(texts[order[i - 1]], texts[order[i]]) !== 0) rank = i;
        keys[order[i]] = rank;
      }
    } else {
      for (i = 0; i < n; ++i) keys[i] = values[i];
    }
    column.keys = keys;
    return keys;
  };

  // Every row number in the order `sort` asks for; equal values keep the written order.
  Table.prototype.orderOf = function (sort) {
    if (this.orders.has(sort)) return this.orders.get(sort);
    var n = this.count;
    var order = new Uint32Array(n);
    var i;
    var reverse = sort.charAt(0) === '-';
    var column = this.byName.get(reverse ? sort.slice(1) : sort);
    if (!column) {
      for (i = 0; i < n; ++i) order[i] = i;
    } else {
      var up = column.kind === 'text' || column.lowFirst;
      var sign = up !== reverse ? 1 : -1;
      var keys = this.keysOf(column);
      var packed = new Float64Array(n);
      for (i = 0; i < n; ++i) packed[i] = sign * keys[i] * kIndexRange + i;
      packed.sort();
      for (i = 0; i < n; ++i) {
        var r = packed[i] % kIndexRange;
        order[i] = r < 0 ? r + kIndexRange : r;
      }
    }
    this.orders.set(sort, order);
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

  // Shows the rows the hash asks for; `target` is a free agent's number to turn to, or -1.
  Table.prototype.apply = function (params, target) {
    var state = this.state(params);
    var pos = positionOf(params);
    var key = pos + '|' + state.sort + '|' + state.everyone;
    if (key === this.shownKey && target < 0 && this.target < 0) return; // nothing changed here
    var name = state.sort.replace(/^-/, '');
    var column = this.byName.get(name);
    var rate = column && column.qualifier ? column : null;
    var order = this.orderOf(state.sort);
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
    var least = rate && !state.everyone ? rate.least : 0;
    var qualifying = rate ? this.byName.get(rate.qualifier).values : null;
    var qualified = 0;
    for (i = 0; i < n; ++i) {
      var row = order[i];
      if (allowed && allowed[places[row]] === 0) continue;
      if (rate && qualifying[row] >= rate.least) ++qualified;
      if (least > 0 && qualifying[row] < least) continue;
      shown[count++] = row;
    }
    this.shown = shown.subarray(0, count);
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

    this.columns.forEach(function (c) {
      if (c.name === name) {
        var up = (c.kind === 'text' || c.lowFirst) !== (state.sort.charAt(0) === '-');
        c.cell.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      } else {
        c.cell.removeAttribute('aria-sort');
      }
    });
    this.tools.hidden = !rate;
    this.everyone.checked = state.everyone;
    var text = grouped(this.count) + ' ' + this.noun;
    if (pos) text = grouped(count) + ' of ' + text + ' at ' + pos;
    if (rate) {
      var rule = rate.qualifier === 'AB'
        ? grouped(rate.least) + ' at-bats or more'
        : grouped(rate.least / 3) + ' innings or more';
      text += state.everyone
        ? '; ' + grouped(count) + ' ranked by ' + name + ', everyone included (' + grouped(qualified) +
          ' with ' + rule + ')'
        : '; ' + grouped(count) + ' ranked by ' + name + ', those with ' + rule;
    }
    this.caption.textContent = text;
    this.render(false);
  };

  Table.prototype.cellText = function (column, row) {
    var value = this.rows[column.name][row];
    if (column.name === 'Pos') return positionTexts[value];
    if (column.name === 'Team') return clubs[value];
    if (column.kind === 'text') return value;
    if (column.kind === 'outs') return formatOuts(value);
    if (column.kind === 'rate') return formatRate(value);
    return String(value);
  };

  // Writes the current page of rows and the pager; `moved` when the reader turned the page.
  Table.prototype.render = function (moved) {
    var total = this.shown.length;
    var pages = Math.max(1, Math.ceil(total / kPageRows));
    if (this.page >= pages) this.page = pages - 1;
    var from = this.page * kPageRows;
    var to = Math.min(total, from + kPageRows);
    var fragment = document.createDocumentFragment();
    var columns = this.columns;
    var targetRow = null;
    for (var i = from; i < to; ++i) {
      var row = this.shown[i];
      var tr = document.createElement('tr');
      var id = this.rows.id[row];
      tr.id = 'player-' + id;
      tr.setAttribute('data-pos', positionTexts[this.rows.Pos[row]]);
      for (var c = 0; c < columns.length; ++c) {
        var cell = document.createElement(c === 0 ? 'th' : 'td');
        if (c === 0) cell.scope = 'row';
        if (c < 3) cell.className = c === 0 ? 'text name' : 'text';
        cell.setAttribute('data-col', columns[c].name);
        cell.textContent = this.cellText(columns[c], row);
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
    this.writePager(from, to, total, pages);
    if (targetRow) {
      targetRow.focus();
      targetRow.scrollIntoView({block: 'center'});
    } else if (moved) {
      this.table.scrollIntoView({block: 'start'});
    }
  };

  Table.prototype.writePager = function (from, to, total, pages) {
    var pager = this.pager;
    var status = this.status;
    if (!status) {
      // Kept from one showing to the next, so that a screen reader tells each new count.
      status = this.status = document.createElement('span');
      status.className = 'pager-status';
      status.setAttribute('aria-live', 'polite');
    }
    while (pager.lastChild && pager.lastChild !== status) pager.removeChild(pager.lastChild);
    if (!status.parentNode) pager.appendChild(status);
    status.textContent = total === 0
      ? 'No ' + this.noun + ' to show'
      : 'Rows ' + grouped(from + 1) + '\u2013' + grouped(to) + ' of ' + grouped(total);
    if (pages <= 1) return;
    var page = this.page;
    [['First', 0], ['Previous', page - 1], ['Next', page + 1], ['Last', pages - 1]].forEach(function (item) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = item[0];
      button.setAttribute('data-page', String(item[1]));
      button.disabled = item[1] < 0 || item[1] >= pages || item[1] === page;
      pager.appendChild(button);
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

  var batters = new Table(document.getElementById('batters'), data.batters, 'sort', 'all', 'batters');
  var pitchers = new Table(document.getElementById('pitchers'), data.pitchers, 'psort', 'pall', 'pitchers');
  var tables = [batters, pitchers];

  function apply() {
    var params = readParams();
    var player = first(params, 'player', function (n) { return /^[0-9]+$/.test(n); });
    var target = player ? Number(player) : -1;
    tables.forEach(function (table) { table.apply(params, target); });
    var pos = positionOf(params);
    Array.prototype.forEach.call(document.querySelectorAll('#filter a'), function (link) {
      var own = link.getAttribute('data-pos');
      var next = ownParams();
      next.delete('player');
      if (own) next.set('pos', own); else next.delete('pos');
      link.href = hashOf(next);
      if (own === pos) link.setAttribute('aria-current', 'true'); else link.removeAttribute('aria-current');
    });
  }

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
  tables.forEach(function (table) { table.view.hidden = false; });
  apply();
  document.documentElement.setAttribute('data-script', 'ready');
})();
