// The race chart on index.html: a legend button or a line's end label brings that team's line
// forward and fades the others (a second press lets go), pointing at a line does so while the
// pointer stays, and a tap or click near a point reads its figures out below the chart.
'use strict';

(function () {
  const figure = document.querySelector('figure.race');
  if (!figure) return;
  const svg = figure.querySelector('svg.race');
  const lines = svg.querySelector('g.lines');
  const teams = Array.from(svg.querySelectorAll('g.team'));
  const labels = Array.from(svg.querySelectorAll('text.end'));
  const buttons = Array.from(figure.querySelectorAll('button.pick'));
  const points = Array.from(svg.querySelectorAll('path.pt'));
  const readout = figure.querySelector('.readout');
  const reach = Number(svg.getAttribute('data-reach')) || 40;
  let pinned = null;  // the team whose line stays forward, as its data-index
  let marked = null;  // the point last read out

  // Brings the line of `index` forward and fades the rest; null shows every line alike.
  function show(index) {
    figure.classList.toggle('picked', index !== null);
    for (const team of teams) {
      const on = team.getAttribute('data-index') === index;
      team.classList.toggle('on', on);
      if (on) lines.appendChild(team);
    }
    for (const label of labels) {
      label.classList.toggle('on', label.getAttribute('data-index') === index);
    }
    for (const button of buttons) {
      button.setAttribute('aria-pressed', String(button.getAttribute('data-index') === pinned));
    }
  }

  function toggle(index) {
    pinned = pinned === index ? null : index;
    show(pinned === null ? null : pinned);
  }

  for (const button of buttons) {
    const index = button.getAttribute('data-index');
    button.addEventListener('focus', () => show(index));
    button.addEventListener('blur', () => show(pinned));
    button.addEventListener('click', () => toggle(index));
    button.addEventListener('mouseenter', () => show(index));
    button.addEventListener('mouseleave', () => show(document.activeElement === button ? index : pinned));
  }
  for (const label of labels) {
    label.addEventListener('click', (event) => {
      event.stopPropagation();
      toggle(label.getAttribute('data-index'));
    });
  }
  for (const team of teams) {
    team.addEventListener('mouseenter', () => show(team.getAttribute('data-index')));
    team.addEventListener('mouseleave', () => show(pinned));
  }

  // The point nearest to where the chart was tapped, within reach, or null.
  function nearest(event) {
    const matrix = svg.getScreenCTM();
    if (!matrix) return null;
    const at = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
    let best = null;
    let distance = reach;
    for (const point of points) {
      const d = Math.hypot(Number(point.getAttribute('data-x')) - at.x,
                           Number(point.getAttribute('data-y')) - at.y);
      if (d <= distance) {
        distance = d;
        best = point;
      }
    }
    return best;
  }

  svg.addEventListener('click', (event) => {
    const hit = event.target.closest ? event.target.closest('path.pt') : null;
    const point = hit || nearest(event);
    if (!point) return;
    if (marked) marked.classList.remove('read');
    marked = point;
    point.classList.add('read');
    const title = point.querySelector('title');
    readout.textContent = title ? title.textContent : '';
    const index = point.parentNode.getAttribute('data-index');
    pinned = index;
    show(index);
  });
  document.documentElement.setAttribute('data-race', 'ready');
})();
