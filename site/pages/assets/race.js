// The race chart on index.html: a legend button or a line's end label brings that team's line
// forward, fades the others (a second press lets go) and reads the line's figures out below the
// chart; pointing at a line brings it forward while the pointer stays; a tap or click near a
// point reads that point's figures out.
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
    show(pinned);
  }

  // Reads out the figures of a team's line: its total and place in the last week.
  function readLine(index) {
    const team = teams.find((g) => g.getAttribute('data-index') === index);
    const title = team ? team.querySelector('polyline title') : null;
    if (title) readout.textContent = title.textContent;
  }

  for (const button of buttons) {
    const index = button.getAttribute('data-index');
    button.addEventListener('focus', () => {
      show(index);
      readLine(index);
    });
    button.addEventListener('blur', () => show(pinned));
    button.addEventListener('click', () => toggle(index));
    button.addEventListener('mouseenter', () => show(index));
    button.addEventListener('mouseleave', () => show(document.activeElement === button ? index : pinned));
  }
  for (const label of labels) {
    label.addEventListener('click', (event) => {
      event.stopPropagation();
      toggle(label.getAttribute('data-index'));
      readLine(label.getAttribute('data-index'));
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
