// The pieces the four document lists and the pipeline share: ordering, customer
// names, badges, row buttons, the table frame and its footer.

/** Records by issue date, newest first; equal dates keep their stored order. */
function byDateDesc(records) {
  const n = records.length;
  const dates = new Array(n);
  let ascending = true;
  for (let i = 0; i < n; i++) {
    const r = records[i];
    dates[i] = String((r && r.date) || '');
    if (i && dates[i] < dates[i - 1]) ascending = false;
  }
  if (!ascending) {
    const order = Array.from({ length: n }, (_, i) => i);
    order.sort((a, b) => (dates[a] < dates[b] ? 1 : dates[a] > dates[b] ? -1 : a - b));
    return order.map((i) => records[i]);
  }
  // Records are mostly added oldest first: then newest first is the stored order read
  // backwards a day at a time, without sorting ten years of them on every redraw.
  const out = [];
  for (let end = n; end > 0;) {
    let start = end - 1;
    while (start > 0 && dates[start - 1] === dates[end - 1]) start--;
    for (let k = start; k < end; k++) out.push(records[k]);
    end = start;
  }
  return out;
}

/**
 * The live customers' names by id, read once per list instead of once per row.
 * @returns {Map<string, string>}
 */
function customerNames() {
  const m = new Map();
  for (const c of coll('customers')) if (c && !m.has(c.id)) m.set(c.id, paperText(c.name));
  return m;
}

/** The badge of a status from its table (unknown statuses show as the table's first). */
function statusBadge(table, value) {
  const st = table[statusOf(table, value)];
  return '<span class="badge ' + st.cls + '">' + esc(st.label) + '</span>';
}

/** An icon button of a row; the row's own click is not triggered by it. */
function rowBtn(act, id, iconName, title) {
  return '<button type="button" class="btn sm icon-only" data-act="' + esc(act) + '" data-id="' + esc(id) +
    '" title="' + esc(title) + '">' + icon(iconName) + '</button>';
}

/** The print-preview button of a row. */
function previewBtn(kind, id) {
  return rowBtn('previewDoc', kind + ':' + id, 'i-print', '印刷・PDF');
}

/** Number over date, the first cell of every document row. */
function noDateCell(no, date) {
  return '<td><div class="strong">' + esc(no) + '</div><div class="muted">' + esc(dsp(date)) + '</div></td>';
}

/** Customer name over the subject, cut with an ellipsis. */
function custSubjectCell(name, subject) {
  return '<td><div class="strong">' + (name ? esc(name) : '（得意先なし）') + '</div>' +
    '<div class="muted ellip">' + esc(subject || '') + '</div></td>';
}

/**
 * A list table: columns as [label, width] pairs, the rows' HTML, an optional footer
 * row, the empty message (HTML) when there are no rows, and an optional line under
 * the table (HTML).
 */
function listTable(cols, rows, foot, emptyHTML, underHTML) {
  if (!rows.length) return '<div class="card list-empty">' + emptyHTML + '</div>';
  return '<div class="card list-card"><table class="list-table">' + listTableHead(cols) + '<tbody>' +
    rows.join('') + '</tbody>' + (foot || '') + '</table></div>' + (underHTML || '');
}

/** A list table's column widths and heads, from its [label, width] columns. */
function listTableHead(cols) {
  return '<colgroup>' + cols.map(([, w]) => '<col style="width:' + w + '">').join('') + '</colgroup><thead><tr>' +
    cols.map(([label]) => '<th>' + esc(label) + '</th>').join('') + '</tr></thead>';
}

/** The style attribute of a .row-grid box: the widths its rows lay their cells out in on wide screens. */
function rowGridStyle(cols) {
  return ' style="--cols:' + cols.map(([, w]) => w).join(' ') + '"';
}

/**
 * How many rows of its result the list draws: the first configured rows, and as many
 * more as "さらに表示" has asked for since the last change of search or status.
 * Drawing every row of years of documents made typing in the search lag.
 */
function listRowLimit(list) {
  const step = OB_CONFIG.listRows;
  const asked = Number(FILTERS[list] && FILTERS[list].shown);
  return asked > step ? asked : step;
}

/**
 * The line under a cut table: how many more records match, and the button that draws
 * the next rows. Empty when every record is drawn.
 */
function moreRowsLine(list, total, drawn) {
  const rest = total - drawn;
  if (rest <= 0) return '';
  return '<div class="list-more"><span>ほかに ' + num(rest) + '件あります（全 ' + num(total) + '件）</span>' +
    '<button type="button" class="btn sm" data-act="showMoreRows" data-id="' + esc(list) + '">さらに' +
    num(Math.min(rest, OB_CONFIG.listRows)) + '件を表示</button></div>';
}

/** Draws the next rows of the list. */
function showMoreRows(list) {
  (FILTERS[list] = FILTERS[list] || {}).shown = listRowLimit(list) + OB_CONFIG.listRows;
  refreshList(list);
}

/**
 * A document list's table with its footer: the first rows of `list` drawn by `row`,
 * the footer counting and summing (`amountOf`) the whole result, drawn or not, and
 * the line for the rows not drawn.
 */
function summedListTable(name, cols, list, row, amountOf, emptyHTML) {
  const drawn = list.slice(0, listRowLimit(name));
  let sum = 0;
  for (const r of list) sum += amountOf(r);
  return listTable(cols, drawn.map(row), sumFoot(list.length, sum, 2, cols.length), emptyHTML,
    moreRowsLine(name, list.length, drawn.length));
}

/** "合計 N件" and the sum, under the amount column (index amountCol of ncols). */
function sumFoot(count, sum, amountCol, ncols) {
  const before = amountCol > 1 ? '<td colspan="' + (amountCol - 1) + '"></td>' : '';
  const after = ncols - amountCol - 1 > 0 ? '<td colspan="' + (ncols - amountCol - 1) + '"></td>' : '';
  return '<tfoot><tr class="sum-row"><td>合計 ' + count + '件</td>' + before +
    '<td class="num strong">' + yen(sum) + '</td>' + after + '</tr></tfoot>';
}

/** A row that opens the document's view when clicked outside its buttons. */
function docRow(openAct, id, cells) {
  return '<tr class="row-link" data-act="' + esc(openAct) + '" data-id="' + esc(id) + '">' + cells + '</tr>';
}

/** The page head, toolbar and table container of a list screen. */
function listScreen(head, list, placeholder, segOptions, tableHTML, noteHTML) {
  return head + '<div class="toolbar">' + searchBox(list, placeholder) +
    (segOptions ? seg(list, segOptions) : '') + '</div>' +
    '<div id="list-' + list + '">' + tableHTML + '</div>' + (noteHTML || '');
}

/** A page-head button. */
function headBtn(label, act, val, cls, iconName) {
  return '<button type="button" class="btn' + (cls ? ' ' + cls : '') + '" data-act="' + esc(act) + '"' +
    (val ? ' data-val="' + esc(val) + '"' : '') + '>' + (iconName ? icon(iconName) : '') + esc(label) + '</button>';
}

/** The status options of a table as [key, label] pairs, after "すべて". */
function statusOptions(table) {
  return [['all', 'すべて'], ...Object.keys(table).map((k) => [k, table[k].label])];
}

/** The list's filter values: the search text and the status ("all" when unset). */
function listFilter(list) {
  const f = FILTERS[list] || {};
  return { q: f.q || '', status: f.status || 'all' };
}
