// moves.html: the filters by team and by kind of move. The address holds them (#team=CODE,
// #kind=claim, both as #team=CODE&kind=claim) and, when a week of the index was chosen, that week
// (#team=CODE&week=3); rows the filters leave out hide, and so do the weeks and index entries
// left without a row. Only the codes of the filter's teams, its kinds and the weeks of the page
// count; any other value is ignored as if absent, and of a key given twice the first value the
// page knows counts. The draft, folded, opens when its week is chosen.
'use strict';

(function () {
  const select = document.getElementById('team-filter');
  const kindSelect = document.getElementById('kind-filter');
  if (!select || !kindSelect) return;
  const sections = Array.from(document.querySelectorAll('section.moves'));
  const links = Array.from(document.querySelectorAll('nav.weeks a[data-week]'));
  const count = document.querySelector('.team-filter .count');
  const optionsOf = (list) => new Set(Array.from(list.options, (o) => o.value).filter((v) => v !== ''));
  // The codes come from the league and may be any text (toString, __proto__): Sets, not objects.
  const teams = optionsOf(select);
  const kinds = optionsOf(kindSelect);
  const weeks = new Set(sections.map((section) => section.getAttribute('data-week')));
  const draft = document.querySelector('details.draft');
  const draftCount = draft && draft.querySelector('.shown');
  const rows = sections.map((section) => Array.from(section.querySelectorAll('tbody tr')));

  function state() {
    const found = {team: '', kind: '', week: null};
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
      if (key === 'kind' && found.kind === '' && kinds.has(value)) found.kind = value;
      if (key === 'week' && found.week === null && weeks.has(value)) found.week = value;
    }
    return found;
  }

  // The filters' part of an address, for the index of weeks.
  function filterHash(team, kind) {
    const parts = [];
    if (team !== '') parts.push('team=' + encodeURIComponent(team));
    if (kind !== '') parts.push('kind=' + encodeURIComponent(kind));
    return parts.join('&');
  }

  const movesText = (n) => n + (n === 1 ? ' move' : ' moves');

  function apply() {
    const hash = location.hash.replace(/^#/, '');
    if (hash === 'after-week-0' && draft) draft.open = true;
    if (hash !== '' && hash.indexOf('=') < 0) return;  // a plain anchor: the browser scrolls
    const {team: chosen, kind, week} = state();
    select.value = chosen;
    kindSelect.value = kind;
    let shown = 0;
    sections.forEach((section, s) => {
      let left = 0;
      for (const row of rows[s]) {
        const on = (chosen === '' || row.getAttribute('data-team') === chosen) &&
                   (kind === '' || row.classList.contains(kind));
        row.hidden = !on;
        if (on) ++left;
      }
      section.hidden = left === 0;
      if (section.querySelector('details.draft') && draftCount) draftCount.textContent = movesText(left);
      shown += left;
    });
    const filters = filterHash(chosen, kind);
    for (const link of links) {
      const section = document.getElementById('after-week-' + link.getAttribute('data-week'));
      link.hidden = !section || section.hidden;
      link.setAttribute('href', filters === ''
          ? '#after-week-' + link.getAttribute('data-week')
          : '#' + filters + '&week=' + link.getAttribute('data-week'));
    }
    count.textContent = filters === '' ? '' : movesText(shown);
    if (week !== null) {
      const section = document.getElementById('after-week-' + week);
      if (week === '0' && draft) draft.open = true;
      if (section && !section.hidden) section.scrollIntoView();
    }
  }

  // A filter's new value replaces the filters and the week in the address; other keys (the
  // search's q=) stay.
  function change() {
    const kept = location.hash.replace(/^#/, '').split('&').filter(
        (part) => part.indexOf('=') > 0 && !/^(team|kind|week)=/.test(part));
    const filters = filterHash(select.value, kindSelect.value);
    if (filters !== '') kept.unshift(filters);
    location.hash = kept.join('&');
  }
  select.addEventListener('change', change);
  kindSelect.addEventListener('change', change);
  // The week index's link to the draft opens it.
  for (const link of links) {
    if (link.getAttribute('data-week') === '0' && draft) {
      link.addEventListener('click', () => { draft.open = true; });
    }
  }
  window.addEventListener('hashchange', apply);
  select.closest('.team-filter').hidden = false;
  apply();
  document.documentElement.setAttribute('data-moves', 'ready');
})();
