// The free-agent page: shows the players of one position and sorts the tables by a column. The
// choice lives in the URL's hash (free-agents.html#pos=SS&sort=HR), so a link shows the same
// list; a leading '-' on the column (sort=-HR) turns the order round. Without this script the
// page shows every player in the order written.
(function () {
  'use strict';

  // Errors of any script on the page go into the page, where a reader (or a test) sees them.
  var errors = document.getElementById('script-errors');
  window.onerror = function (message, source, line, column) {
    if (errors) {
      errors.hidden = false;
      errors.textContent += message + ' (' + source + ':' + line + ':' + column + ')\n';
    }
    return false;
  };

  // Text columns sort from A; ERA and Ratio from the lowest; every other figure from the highest.
  var textColumns = { Player: true, Pos: true, Team: true };
  var lowFirst = { ERA: true, Ratio: true };

  var tables = Array.prototype.map.call(document.querySelectorAll('table.free-agents'), function (table) {
    var headers = {};
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (cell, index) {
      headers[cell.getAttribute('data-col')] = { cell: cell, index: index };
    });
    var body = table.tBodies[0];
    return {
      table: table,
      body: body,
      headers: headers,
      rows: Array.prototype.slice.call(body.rows), // in the order written
      caption: table.caption,
      noun: table.caption ? table.caption.textContent.replace(/^[0-9]+ /, '') : ''
    };
  });

  function readState() {
    var params = new URLSearchParams(window.location.hash.replace(/^#/, ''));
    return { pos: params.get('pos') || '', sort: params.get('sort') || '' };
  }

  function hashOf(state) {
    var params = new URLSearchParams();
    if (state.pos) params.set('pos', state.pos);
    if (state.sort) params.set('sort', state.sort);
    var text = params.toString();
    return text ? '#' + text : '#';
  }

  function eligible(row, pos) {
    return (row.getAttribute('data-pos') || '').split(' ').indexOf(pos) >= 0;
  }

  // The rows of `entry` in the order the sort asks for; the written order where it names no column
  // of this table. Equal values keep the written order.
  function ordered(entry, sort) {
    var reverse = sort.charAt(0) === '-';
    var column = reverse ? sort.slice(1) : sort;
    var header = entry.headers[column];
    if (!header) return entry.rows;
    var index = header.index;
    var text = textColumns[column] === true;
    var keyed = entry.rows.map(function (row, position) {
      var content = row.cells[index] ? row.cells[index].textContent : '';
      var value = text ? content : parseFloat(content);
      if (!text && isNaN(value)) value = -Infinity;
      return { row: row, value: value, position: position };
    });
    var direction = (text || lowFirst[column] === true) ? 1 : -1;
    if (reverse) direction = -direction;
    keyed.sort(function (a, b) {
      var order = text ? a.value.localeCompare(b.value) : (a.value < b.value ? -1 : a.value > b.value ? 1 : 0);
      return order !== 0 ? direction * order : a.position - b.position;
    });
    return keyed.map(function (item) { return item.row; });
  }

  function apply() {
    var state = readState();
    var column = state.sort.replace(/^-/, '');
    tables.forEach(function (entry) {
      var shown = 0;
      var rows = ordered(entry, state.sort);
      var fragment = document.createDocumentFragment();
      rows.forEach(function (row) {
        var visible = !state.pos || eligible(row, state.pos);
        row.hidden = !visible;
        if (visible) shown += 1;
        fragment.appendChild(row);
      });
      entry.body.appendChild(fragment);
      Object.keys(entry.headers).forEach(function (name) {
        var cell = entry.headers[name].cell;
        if (name === column) {
          var up = (textColumns[name] === true || lowFirst[name] === true) !== (state.sort.charAt(0) === '-');
          cell.setAttribute('aria-sort', up ? 'ascending' : 'descending');
        } else {
          cell.removeAttribute('aria-sort');
        }
      });
      if (entry.caption) {
        entry.caption.textContent = state.pos
          ? shown + ' of ' + entry.rows.length + ' ' + entry.noun + ' at ' + state.pos
          : entry.rows.length + ' ' + entry.noun;
      }
    });
    Array.prototype.forEach.call(document.querySelectorAll('#filter a'), function (link) {
      var pos = link.getAttribute('data-pos');
      link.href = hashOf({ pos: pos, sort: state.sort });
      if (pos === state.pos) {
        link.setAttribute('aria-current', 'true');
      } else {
        link.removeAttribute('aria-current');
      }
    });
  }

  // Each heading becomes a button that sorts by its column, or turns the order round.
  tables.forEach(function (entry) {
    Object.keys(entry.headers).forEach(function (name) {
      var cell = entry.headers[name].cell;
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = cell.textContent;
      button.title = 'Sort by ' + name;
      button.addEventListener('click', function () {
        var state = readState();
        state.sort = state.sort === name ? '-' + name : name;
        window.location.hash = hashOf(state);
      });
      cell.textContent = '';
      cell.appendChild(button);
    });
  });

  window.addEventListener('hashchange', apply);
  document.getElementById('filter').hidden = false;
  document.getElementById('sort-note').hidden = false;
  apply();
  document.documentElement.setAttribute('data-script', 'ready');
})();
