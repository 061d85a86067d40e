// What the frame of every page does. The skip link puts the focus on the page's main content
// without going through the address: some pages keep their state in its hash, which a jump to
// #content would replace. Each box that scrolls its table sideways is marked while it does
// ("overflows"), with which way there is more to see ("more-left", "more-right"), so the style
// sheet can show it.
'use strict';

(function () {
  const main = document.getElementById('content');
  const skip = document.querySelector('a.skip');
  if (main && skip) {
    skip.addEventListener('click', (event) => {
      event.preventDefault();
      main.focus();
    });
  }

  const boxes = Array.from(document.querySelectorAll('.scroll'));
  if (boxes.length === 0) return;
  function mark(box) {
    const hidden = box.scrollWidth - box.clientWidth;
    const overflows = hidden > 1;
    box.classList.toggle('overflows', overflows);
    box.classList.toggle('more-left', overflows && box.scrollLeft > 1);
    box.classList.toggle('more-right', overflows && box.scrollLeft < hidden - 1);
  }
  for (const box of boxes) {
    box.addEventListener('scroll', () => mark(box), {passive: true});
    mark(box);
  }
  // A box's table changes its size (the free-agent table fills a page at a time), or the window
  // its width. The boxes themselves are not watched: the note they show when marked changes
  // their height.
  window.addEventListener('resize', () => boxes.forEach(mark));
  if (typeof ResizeObserver === 'function') {
    const observer = new ResizeObserver((entries) => {
      for (const entry of entries) mark(entry.target.parentElement);
    });
    for (const box of boxes) {
      for (const child of box.children) observer.observe(child);
    }
  }
})();
