// Small helpers every screen uses to find elements and to build the common parts of
// a screen as HTML text.

/** The first element matching the selector under root (default the document). @returns {any} */
function $(sel, root) {
  return (root || document).querySelector(sel);
}

/** Every element matching the selector under root, as an array. @returns {any[]} */
function $$(sel, root) {
  return Array.from((root || document).querySelectorAll(sel));
}

/** Goes to a route: the hash-change handler draws it. */
function go(path) {
  location.hash = '#/' + path;
}

/**
 * An icon of the page's sprite, drawn as a mask of its own shape: a list of a hundred
 * rows with four icon buttons each would otherwise build and lay out four hundred
 * copies of the sprite's drawings.
 */
function icon(name) {
  iconSheet();
  return '<i class="ic ' + esc(name) + '"></i>';
}

/** The masks of the sprite's icons, written once from its symbols (its look: .ic). */
function iconSheet() {
  if (typeof document === 'undefined' || document.getElementById('iconSheet')) return;
  const rules = [];
  for (const sym of document.querySelectorAll('svg symbol[id^="i-"]')) {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="' + (sym.getAttribute('viewBox') || '0 0 24 24') +
      '" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">' + sym.innerHTML + '</svg>';
    rules.push('i.ic.' + sym.id + ' { --ic: url("data:image/svg+xml,' + encodeURIComponent(svg) + '"); }');
  }
  const style = document.createElement('style');
  style.id = 'iconSheet';
  style.textContent = rules.join('\n');
  document.head.appendChild(style);
}

/** A screen heading: title (text), subtitle (HTML) and action buttons (HTML). */
function pageHead(title, sub, actions) {
  return '<div class="page-head"><div><h1>' + esc(title) + '</h1>' +
    (sub ? '<div class="sub">' + sub + '</div>' : '') + '</div>' +
    '<div class="acts">' + (actions || '') + '</div></div>';
}

/** A search field bound to the list's `q` filter. */
function searchBox(list, placeholder) {
  const f = FILTERS[list] || {};
  return '<label class="search-box">' + icon('i-search') +
    '<input type="search" data-filter="q" data-list="' + esc(list) + '" value="' + esc(f.q || '') +
    '" placeholder="' + esc(placeholder || '検索') + '"></label>';
}

/** A segmented button group over the list's `status` filter; options are [value, label] pairs. */
function seg(list, options) {
  const cur = (FILTERS[list] && FILTERS[list].status) || 'all';
  return '<div class="seg">' + options.map(([value, label]) =>
    '<button type="button" data-act="setFilter" data-id="' + esc(list) + '" data-val="' + esc(value) + '"' +
    (String(value) === String(cur) ? ' class="on"' : '') + '>' + esc(label) + '</button>').join('') + '</div>';
}

/** Lower case without any white space, for searching. */
function norm(v) {
  return String(v == null ? '' : v).toLowerCase().replace(/\s+/g, '');
}

/** True when the query is empty or the text contains it, both normalised. */
function matchQ(text, q) {
  const nq = norm(q);
  return !nq || norm(text).includes(nq);
}

/** One figure card: label, value with its unit in small type, footer; style k2..k4. */
function statCard(label, value, unit, foot, style) {
  return '<div class="stat' + (style ? ' ' + esc(style) : '') + '"><div class="lbl">' + esc(label) + '</div>' +
    '<div class="val">' + esc(value) + (unit ? '<span class="unit">' + esc(unit) + '</span>' : '') + '</div>' +
    '<div class="foot">' + esc(foot || '') + '</div></div>';
}

/** The whole file (or blob) as a data URL. */
function readDataUrl(file) {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result || ''));
    r.onerror = () => reject(r.error || new Error('read failed'));
    r.readAsDataURL(file);
  });
}
