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

/** An icon of the page's sprite. */
function icon(name) {
  return '<svg class="ic"><use href="#' + esc(name) + '"/></svg>';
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
