// moves.html: the filter by team. The address holds it (#team=CODE) and, when a week of the
// index was chosen, that week (#team=CODE&week=3); rows of other teams hide, and so do the weeks
// and index entries left without a row. Only the codes of the filter's teams and the weeks of the
// page count; any other value is ignored as if absent, and of a key given twice the first value
// the page knows counts.
'use strict';

(function () {
  const select = document.getElementById('team-filter');
  if (!select) return;
  const sections = Array.from(document.querySelectorAll('section.moves'));
  const links = Array.from(document.querySelectorAll('nav.weeks a[data-week]'));
  const count = document.querySelector('.team-filter .count');
  // The codes come from the league and may be any text (toString, __proto__): Sets, not objects.
  const teams = new Set(Array.from(select.options, (option) => option.value).filter((v) => v !== ''));
  const weeks = new Set(sections.map((section) => section.getAttribute('data-week')));

  function state() {
    const found = {team: '', week: null};
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      const equals = part.indexOf('=');
      if (equals < 0) continue;
      let value = part.slice(equals + 1);
      try {
        value = decodeURIComponent(value);
      } catch (_) {
        continue;  // not an address this page wrote
      }
      const key = part.slice(0, equals);
      if (key === 'team' && found.team === '' && teams.has(value)) found.team = value;
      if (key === 'week' && found.week === null && weeks.has(value)) found.week = value;
    }
    return found;
  }

  function apply() {
    const hash = location.hash.replace(/^#/, '');
    if (hash !== '' && hash.indexOf('=') < 0) return;  // a plain anchor: the browser scrolls
    const {team: chosen, week} = state();
    select.value = chosen;
    let shown = 0;
    for (const section of sections) {
      let left = 0;
      for (const row of section.querySelectorAll('tbody tr')) {
        const on = chosen === '' || row.getAttribute('data-team') === chosen;
        row.hidden = !on;
        if (on) ++left;
      }
      section.hidden = left === 0;
      shown += left;
    }
    for (const link of links) {
      const section = document.getElementById('after-week-' + link.getAttribute('data-week'));
      link.hidden = !section || section.hidden;
      link.setAttribute('href', chosen === ''
          ? '#after-week-' + link.getAttribute('data-week')
          : '#team=' + encodeURIComponent(chosen) + '&week=' + link.getAttribute('data-week'));
    }
    count.textContent = chosen === '' ? '' : shown + (shown === 1 ? ' move' : ' moves');
    if (week !== null) {
      const section = document.getElementById('after-week-' + week);
      if (section && !section.hidden) section.scrollIntoView();
    }
  }

  // A new team replaces the team and week in the address; other keys (the search's q=) stay.
  select.addEventListener('change', () => {
    const kept = location.hash.replace(/^#/, '').split('&').filter(
        (part) => part.indexOf('=') > 0 && !/^(team|week)=/.test(part));
    if (select.value !== '') kept.unshift('team=' + encodeURIComponent(select.value));
    location.hash = kept.join('&');
  });
  window.addEventListener('hashchange', apply);
  select.parentNode.hidden = false;
  apply();
  document.documentElement.setAttribute('data-moves', 'ready');
})();
