// The editor's line table and totals panel. A keystroke in a line changes the draft
// and refreshes the amount cells and the totals panel only; the table is drawn again
// only when lines are added or removed.

const RATE_CHOICES = Object.freeze([[10, '10%'], [8, '8%'], [0, '非課税']]);

/** The row labels of the totals panel as drawn, and each row's amount as drawn. */
let EDIT_TOTALS_KEY = '';
/** @type {number[]} */
let EDIT_AMOUNTS = [];

/**
 * The rows of the totals panel: [label, amount text, emphasised].
 * @param {ReturnType<typeof calcTotals>} t
 * @returns {[string, string, boolean][]}
 */
function totalsRows(t) {
  const disc = t.discTotal > 0;
  /** @type {[string, string, boolean][]} */
  const rows = [[disc ? '小計（税抜・値引後）' : '小計（税抜）', yen(t.subtotal), false]];
  if (disc) rows.push(['（内 値引合計）', '-' + yen(t.discTotal), false]);
  if (t.subs[8] > 0) {
    if (t.subs[10] > 0) rows.push(['10%対象 小計', yen(t.subs[10]), false], ['消費税 10%', yen(t.tax[10]), false]);
    rows.push(['8%対象 小計（軽減）', yen(t.subs[8]), false], ['消費税 8%（軽減）', yen(t.tax[8]), false]);
  } else {
    rows.push(['消費税 10%', yen(t.tax[10]), false]);
  }
  if (t.subs[0] > 0) rows.push(['非課税・不課税', yen(t.subs[0]), false]);
  rows.push(['合計（税込）', yen(t.total), true]);
  return rows;
}

/** The totals panel. @param {ReturnType<typeof calcTotals>} t */
function totalsBlockHTML(t) {
  const rows = totalsRows(t).map(([label, value, grand]) =>
    `<tr${grand ? ' class="grand"' : ''}><th>${label}</th><td><span class="tv">${value}</span></td></tr>`);
  return `<table class="ed-totals"><tbody>${rows.join('')}</tbody></table>`;
}

/** The panel of the draft's current lines, as the editor draws it. */
function totalsPanelHTML() {
  if (!EDIT) return '';
  const t = calcTotals(EDIT.data.lines, companyRounding());
  EDIT_TOTALS_KEY = totalsRows(t).map((r) => r[0]).join('|');
  return totalsBlockHTML(t);
}

/**
 * Recomputes the draft's totals and refreshes every amount cell that changed and the
 * panel. Only texts that changed are written, and the panel is drawn anew only when
 * its rows change, so that a keystroke does not lay out the whole table again.
 */
function updateTotalsUI() {
  if (!EDIT || typeof document === 'undefined') return;
  const lines = EDIT.data.lines;
  const cells = document.querySelectorAll('#edLines .amt-v');
  for (let i = 0; i < cells.length && i < lines.length; i++) {
    const amount = lineAmount(lines[i]);
    if (EDIT_AMOUNTS[i] === amount) continue;
    EDIT_AMOUNTS[i] = amount;
    cells[i].textContent = yen(amount);
  }
  const box = document.getElementById('edTotals');
  if (!box) return;
  const t = calcTotals(lines, companyRounding());
  const rows = totalsRows(t);
  const key = rows.map((r) => r[0]).join('|');
  const shown = box.querySelectorAll('.tv');
  if (key === EDIT_TOTALS_KEY && shown.length === rows.length) {
    rows.forEach((r, i) => { if (shown[i].textContent !== r[1]) shown[i].textContent = r[1]; });
    return;
  }
  EDIT_TOTALS_KEY = key;
  box.innerHTML = totalsBlockHTML(t);
  applyLangScope(box);
}

/** The first item with exactly this name, or null. */
function itemByName(name) {
  if (!name) return null;
  return coll('items').find((it) => it && it.name === name) || null;
}

/**
 * One field of a line, as typed: amounts and quantity as numbers, the rate as the
 * chosen number, other fields as text. A name that is an item's name takes that
 * item's data and the price for the draft's customer.
 */
function edLine(i, key, value) {
  if (!EDIT) return;
  const line = EDIT.data.lines[i];
  if (!line) return;
  if (key === 'qty' || key === 'price' || key === 'disc') {
    const n = parseNum(value);
    if (Math.abs(n) > OB_CONFIG.maxAmount) {
      // Refused as typed: the line keeps its last value, and the field shows it again.
      toast('金額・数量は ' + num(OB_CONFIG.maxAmount) + ' までです', 'err');
      fillRow(i);
      return;
    }
    line[key] = n;
  } else if (key === 'rate') line.rate = Number(value);
  else line[key] = value == null ? '' : String(value);
  if (key === 'name') {
    const it = itemByName(line.name);
    if (it) {
      Object.assign(line, {
        itemId: it.id, spec: it.spec || '', unit: it.unit || '', rate: lineRate(it), cat: it.cat || '',
        price: itemPriceFor(it.id, EDIT.data.customerId),
      });
      fillRow(i);
    }
  }
  updateTotalsUI();
}

/** Sets an input of a row to a value unless it already shows it. */
function setField(row, key, value) {
  const el = row.querySelector(`[data-key="${key}"]`);
  if (el && el.value !== value) el.value = value;
}

/** Refreshes one row's inputs from its line. */
function fillRow(i) {
  if (!EDIT || typeof document === 'undefined') return;
  const line = EDIT.data.lines[i];
  const row = document.querySelector(`#edLines tr[data-row="${i}"]`);
  if (!line || !row) return;
  setField(row, 'name', String(line.name == null ? '' : line.name));
  setField(row, 'spec', String(line.spec == null ? '' : line.spec));
  setField(row, 'qty', qtyFmt(line.qty));
  setField(row, 'unit', String(line.unit == null ? '' : line.unit));
  setField(row, 'price', num(line.price));
  setField(row, 'disc', lineDiscount(line) ? num(line.disc) : '');
  setField(row, 'rate', String(lineRate(line)));
}

/**
 * A money input when left: a value is rewritten as whole yen with digit grouping
 * (text that is no number becomes 0), and the line keeps what the field now shows.
 */
function fmtMoney(el) {
  const text = String(el.value).trim();
  if (!text) return;
  el.value = num(parseNum(text));
  const key = el.getAttribute('data-key');
  if (key) edLine(Number(el.getAttribute('data-ln')), key, el.value);
}

/** The quantity input when left: in the form the printed page uses. */
function fmtQty(el) {
  if (!EDIT) return;
  const line = EDIT.data.lines[Number(el.getAttribute('data-ln'))];
  if (line) el.value = qtyFmt(line.qty);
}

/** A labelled cell for the narrow layout, where each line is a card. */
function lineCell(cls, label, inner) {
  return `<td class="${cls}"><span class="ed-lbl">${label}</span>${inner}</td>`;
}

function lineInput(i, key, value, attrs) {
  return `<input type="text" data-ln="${i}" data-key="${key}" value="${esc(value)}"${attrs || ''}>`;
}

function rateSelectHTML(i, line) {
  const cur = lineRate(line);
  return `<select data-ln="${i}" data-key="rate">` +
    RATE_CHOICES.map(([v, label]) => `<option value="${v}"${v === cur ? ' selected' : ''}>${label}</option>`).join('') +
    '</select>';
}

/** One row of the line table. */
function lineRowHTML(line, i) {
  const disc = lineDiscount(line);
  return `<tr data-row="${i}">` +
    `<td class="ed-no"><span class="ed-lbl">No. </span>${i + 1}</td>` +
    '<td class="ed-name">' +
    lineInput(i, 'name', line.name, ' list="edItemNames" placeholder="品名を入力（商品名を選ぶと単価が入ります）"') +
    lineInput(i, 'spec', line.spec, ' class="ed-spec" placeholder="仕様・型番"') + '</td>' +
    lineCell('ed-qty', '数量', lineInput(i, 'qty', qtyFmt(line.qty), ' inputmode="decimal" class="r"')) +
    lineCell('ed-unit', '単位', lineInput(i, 'unit', line.unit, '')) +
    lineCell('ed-price', '単価（円）', lineInput(i, 'price', num(line.price), ' inputmode="numeric" class="r"')) +
    lineCell('ed-disc', '値引', lineInput(i, 'disc', disc ? num(line.disc) : '', ' inputmode="numeric" class="r" placeholder="0"')) +
    lineCell('ed-rate', '税率', rateSelectHTML(i, line)) +
    lineCell('ed-amt', '金額', `<span class="amt-v">${yen(lineAmount(line))}</span>`) +
    `<td class="ed-del"><button type="button" class="btn sm" data-act="delLine" data-id="${i}" title="行を削除">${icon('i-x')}</button></td>` +
    '</tr>';
}

function lineRowsHTML() {
  if (!EDIT) return '';
  EDIT_AMOUNTS = EDIT.data.lines.map((l) => lineAmount(l));
  return EDIT.data.lines.map((l, i) => lineRowHTML(l || {}, i)).join('');
}

/** Draws the line table's rows again, then the totals. */
function renderLineTable() {
  const body = typeof document === 'undefined' ? null : document.getElementById('edLines');
  if (body) {
    body.innerHTML = lineRowsHTML();
    applyLangScope(body);
  }
  updateTotalsUI();
}

/** Appends a blank line and puts the cursor in its name. */
function addLine() {
  if (!EDIT) return;
  EDIT.data.lines.push(blankLine());
  renderLineTable();
  const last = $(`#edLines tr[data-row="${EDIT.data.lines.length - 1}"] [data-key="name"]`);
  if (last) last.focus();
}

/** Appends a line built from an item, priced for the draft's customer. */
function addFromItem(itemId) {
  const it = itemOf(itemId);
  if (!EDIT || !it) return;
  EDIT.data.lines.push({
    id: uid('ln'), itemId: it.id, name: it.name || '', spec: it.spec || '', cat: it.cat || '', qty: 1,
    unit: it.unit || '', price: itemPriceFor(it.id, EDIT.data.customerId), rate: lineRate(it),
  });
  renderLineTable();
}

/** Removes a line; the only line becomes a blank one, so a draft always has a line. */
function delLine(i) {
  if (!EDIT) return;
  const lines = EDIT.data.lines;
  if (i < 0 || i >= lines.length) return;
  if (lines.length <= 1) EDIT.data.lines = [blankLine()];
  else lines.splice(i, 1);
  renderLineTable();
}

Object.assign(ACTIONS, {
  addLine: () => addLine(),
  delLine: (id) => delLine(Number(id)),
});
