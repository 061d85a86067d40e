// Added by diamax-serve to every page of the site: a bar that names who is signed in with links
// to the server's pages, and on the free-agent page a Claim link beside each player's name and
// the owner's own team as the Value picker's default. What it knows of the visitor comes from
// /app/me.js, loaded just before it (the site's pages may load scripts of their own server but
// not fetch). Text is set with textContent alone.
(function () {
  'use strict';

  var me = window.diamaxMe && typeof window.diamaxMe === 'object' ? window.diamaxMe : {};
  var signedIn = me.signed_in === true;
  var team = signedIn && typeof me.team === 'string' ? me.team : '';

  function link(href, text, className) {
    var a = document.createElement('a');
    a.href = href;
    a.textContent = text;
    if (className) a.className = className;
    return a;
  }

  function addStyleSheet() {
    var sheet = document.createElement('link');
    sheet.rel = 'stylesheet';
    sheet.href = '/app/static/overlay.css';
    document.head.appendChild(sheet);
  }

  function addBar() {
    var bar = document.createElement('nav');
    bar.className = 'diamax-serve-bar';
    bar.setAttribute('aria-label', 'Your account');
    if (signedIn) {
      var who = document.createElement('span');
      var role = team ? ' (' + team + ')' : me.commissioner ? ' (commissioner)' : '';
      who.textContent = 'Signed in as ' + String(me.name || '') + role;
      bar.appendChild(who);
      if (team) bar.appendChild(link('/app/', 'Your team'));
      if (me.commissioner) bar.appendChild(link('/app/queue', 'Queue'));
      bar.appendChild(link('/app/moves', 'Moves'));
    } else {
      bar.appendChild(link('/app/signin', 'Sign in'));
    }
    document.body.insertBefore(bar, document.body.firstChild);
  }

  // The key of a player from his name link's address: player.html#p=KEY.
  function keyOf(anchor) {
    var href = anchor.getAttribute('href') || '';
    var at = href.indexOf('player.html#p=');
    if (at < 0) return null;
    try {
      return decodeURIComponent(href.slice(at + 'player.html#p='.length));
    } catch (e) {
      return null;
    }
  }

  function addClaims(body) {
    Array.prototype.forEach.call(body.rows, function (row) {
      var cell = row.cells[0];
      if (!cell || cell.querySelector('.diamax-claim')) return;
      var anchor = cell.querySelector('a[href*="player.html#p="]');
      var key = anchor ? keyOf(anchor) : null;
      if (!key) return;
      cell.appendChild(document.createTextNode(' '));
      cell.appendChild(link('/app/move?kind=claim&player=' + encodeURIComponent(key), 'Claim',
                            'diamax-claim'));
    });
  }

  // The page's own script draws the rows a window at a time and draws them again on each sort
  // and filter: each table body is watched and its new rows get their links.
  function watchFreeAgents() {
    var bodies = document.querySelectorAll('table.free-agents tbody');
    Array.prototype.forEach.call(bodies, function (body) {
      addClaims(body);
      new MutationObserver(function () { addClaims(body); }).observe(body, {childList: true});
    });
  }

  // Whether the member chose a Value of his own in this tab (the mean, say): then his team is
  // not made the default again, not even on a reload that shows an address without for=.
  var kChosenKey = 'diamax-serve-fa-for-chosen';
  function chosenBefore() {
    try {
      return window.sessionStorage.getItem(kChosenKey) === '1';
    } catch (e) {
      return false;
    }
  }
  function noteChosen() {
    try {
      window.sessionStorage.setItem(kChosenKey, '1');
    } catch (e) {
      // Without storage a reload may make his team the default again.
    }
  }

  // The page's Value picker shows the value to the team the hash's for= names (the page reads
  // its hash as a query string). Without for=, the owner's own team is made the choice, when the
  // picker offers it; the address is replaced, not added to the history, and the page redraws
  // on the hashchange.
  function defaultValueTeam() {
    var picker = document.getElementById('fa-for');
    if (!picker) return;
    picker.addEventListener('change', noteChosen);
    var offered = Array.prototype.some.call(picker.options, function (option) {
      return option.value === team;
    });
    if (!offered || chosenBefore()) return;
    var params = new URLSearchParams(window.location.hash.replace(/^#/, ''));
    if (params.has('for')) return;
    params.set('for', team);
    window.location.replace('#' + params.toString());
  }

  addStyleSheet();
  addBar();
  if (team && /(^|\/)free-agents\.html$/.test(window.location.pathname)) {
    watchFreeAgents();
    defaultValueTeam();
  }
})();
