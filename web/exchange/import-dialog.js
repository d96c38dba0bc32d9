// The legacy import's entry and check dialog: the files are read one after the other,
// then every read document is shown for checking (save as quotation or invoice, or
// not; customer, subject, date; the lines, editable). The dialog keeps its values in
// IMPORT, so that hundreds of files can be drawn a page at a time.

/** The open check dialog: its documents with their edited values, and the page shown. */
let IMPORT = null;
let IMPORT_BUSY = false;
/** Lines a page of the dialog draws at most (a longer document is drawn whole). */
const IMPORT_PAGE_ROWS = 200;
const IMPORT_ODD_RATE = '要確認';

/** Opens the file chooser: chosen files, or every file of a folder. */
function startPdfImport(folderMode) {
  if (!libText('pdf-min')) {
    toast('PDFエンジンを読み込めませんでした', 'err');
    return;
  }
  const input = document.createElement('input');
  input.type = 'file';
  input.multiple = true;
  if (folderMode) input.webkitdirectory = true;
  input.accept = '.pdf,.xlsx,.xls,.csv,application/pdf,text/csv,application/vnd.ms-excel,' +
    'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
  input.addEventListener('change', () => {
    const files = [...(input.files || [])].filter((f) => /\.(pdf|xlsx|xls|csv)$/i.test(f.name));
    if (files.length) pdfImportFiles(files);
    else toast('取り込めるファイル（PDF・Excel・CSV）がありません', 'err');
  });
  input.click();
}

/** Reads the files and opens the check dialog. @param {File[]} files */
async function pdfImportFiles(files) {
  if (IMPORT_BUSY) return;
  if (files.length > IMPORT_LIMITS.files) {
    toast('一度に取り込めるのは' + IMPORT_LIMITS.files + 'ファイルまでです', 'err');
    return;
  }
  IMPORT_BUSY = true;
  if (files.length > 1) toast('ファイルを読み取っています（' + files.length + '件）');
  try {
    const docs = [];
    const failed = [];
    /** @type {Map<string, string[]>} */
    const limited = new Map();
    for (const f of files) {
      try {
        if (/\.pdf$/i.test(f.name) || f.type === 'application/pdf') docs.push(await pdfParseFile(f));
        else docs.push(...(await excelParseFile(f)));
      } catch (e) {
        const err = /** @type {any} */ (e);
        if (err && err.importLimit) limited.set(err.message, [...(limited.get(err.message) || []), f.name]);
        else failed.push(f.name);
      }
    }
    for (const [msg, names] of limited) toast(msg + '：' + names.join('、'), 'err');
    if (failed.length) toast('読み取れませんでした：' + failed.join('、'), 'err');
    const n = docs.reduce((s, d) => s + d.items.length, 0);
    toast('ファイルから' + n + '件を読み取りました', n > 0 ? 'ok' : '');
    openImportDialog(docs);
  } catch (e) {
    toast('PDFの解析に失敗しました：' + ((e && /** @type {any} */ (e).message) || e), 'err');
  } finally {
    IMPORT_BUSY = false;
  }
}

/** A document of the dialog can be saved: it has lines and was neither a scan nor refused. */
function importUsable(d) {
  return !d.scanned && !d.refused && d.rows.length > 0;
}

/** The dialog's model of the read documents, with existing items and customers looked up once. */
function importModel(docs) {
  const items = new Set(coll('items').map((it) => it && pdfCompact(it.name)).filter(Boolean));
  /** @type {[string, any][]} */
  const custList = coll('customers').filter((c) => c && c.name).map((c) => [pdfCompact(c.name), c]);
  const custs = new Set(custList.map(([k]) => k));
  /** @type {Map<string, string>} */
  const suggested = new Map();
  let n = 0;
  const model = docs.map((d) => {
    const key = pdfCompact(d.customer);
    let suggest = '';
    if (key && !custs.has(key)) {
      if (!suggested.has(key)) {
        const like = custList.find(([k]) => compactLike(k, key));
        suggested.set(key, like ? String(like[1].name) : '');
      }
      suggest = suggested.get(key) || '';
    }
    return {
      file: d.file, kind: d.kind, no: d.no, src: d.src, scanned: d.scanned, refused: d.refused || '',
      foundDate: d.date, date: d.date, choice: d.kind === 'invoice' ? 'invoice' : 'quote',
      customer: d.customer || '', subject: d.subject || '', settled: false, suggest,
      rows: d.items.map((it) => {
        const existing = items.has(pdfCompact(it.name));
        return { n: ++n, name: it.spec ? it.name + '\u3000' + it.spec : it.name, qty: it.qty, unit: it.unit,
          price: it.price, rate: it.rate, disc: it.disc || 0, tick: !existing, existing };
      }),
    };
  });
  return { docs: model, page: 0, pages: importPages(model), items: n };
}

/** Documents split into pages of about IMPORT_PAGE_ROWS lines: [first, end) per page. */
function importPages(docs) {
  const pages = [];
  let start = 0;
  let rows = 0;
  docs.forEach((d, i) => {
    if (i > start && rows + d.rows.length > IMPORT_PAGE_ROWS) {
      pages.push([start, i]);
      start = i;
      rows = 0;
    }
    rows += d.rows.length;
  });
  if (docs.length) pages.push([start, docs.length]);
  return pages.length ? pages : [[0, 0]];
}

const IMPORT_KIND_BADGE = Object.freeze({ quote: ['見積書', 'b-blue'], invoice: ['請求書', 'b-green'] });

function importSelect(di, field, options, cur) {
  return `<select data-d="${di}" data-f="${field}">` +
    options.map(([v, label]) => `<option value="${esc(v)}"${String(v) === String(cur) ? ' selected' : ''}>${esc(label)}</option>`).join('') +
    '</select>';
}

/** A line's tax rate choice; a rate other than 10, 8 and 0 shows until another is chosen. */
function importRateSelect(di, ri, rate) {
  const opts = [[10, '10%'], [8, '8%'], [0, '0%']];
  if (![10, 8, 0].includes(rate)) opts.unshift([rate, rate + '%（' + IMPORT_ODD_RATE + '）']);
  return `<select data-d="${di}" data-r="${ri}" data-f="rate" class="${[10, 8, 0].includes(rate) ? '' : 'imp-odd'}">` +
    opts.map(([v, label]) => `<option value="${esc(v)}"${v === rate ? ' selected' : ''}>${esc(label)}</option>`).join('') + '</select>';
}

function importRowHTML(di, ri, r) {
  const at = `data-d="${di}" data-r="${ri}"`;
  return `<div class="imp-row" ${at}><span class="imp-n">${r.n}</span>` +
    `<input type="checkbox" ${at} data-f="tick"${r.tick ? ' checked' : ''} title="商品マスタに追加">` +
    `<input class="imp-name" ${at} data-f="name" value="${esc(r.name)}">` +
    (r.existing ? '<span class="badge b-gray">既存</span>' : '<span class="badge b-green">追加</span>') +
    `<label>数量<input ${at} data-f="qty" inputmode="decimal" value="${esc(r.qty)}"></label>` +
    `<label>単位<input ${at} data-f="unit" value="${esc(r.unit)}"></label>` +
    `<label>単価<input ${at} data-f="price" inputmode="numeric" value="${esc(r.price)}"></label>` +
    `<label>税率 %${importRateSelect(di, ri, r.rate)}</label>` +
    (r.disc ? `<label>値引<input ${at} data-f="disc" inputmode="numeric" value="${esc(r.disc)}"></label>` : '') + '</div>';
}

/** The total with tax of a document's lines as they now stand. */
function importTotal(d) {
  return calcTotals(d.rows.map((r) => ({ qty: r.qty, price: r.price, rate: r.rate, disc: r.disc })), companyRounding()).total;
}

function importDocHTML(d, di) {
  const [kindLabel, kindCls] = IMPORT_KIND_BADGE[/** @type {'quote'} */ (d.kind)] || ['帳票', 'b-gray'];
  const head = `<div class="imp-head"><span class="badge ${kindCls}">${kindLabel}</span><b>${esc(d.file)}</b>` +
    (d.no ? `<span>No.${esc(d.no)}</span>` : '') + (d.foundDate ? `<span>${esc(d.foundDate)}</span>` : '') +
    `<span class="badge">${d.rows.length}件</span></div>`;
  let body;
  if (d.scanned) body = '<p class="imp-note">画像（スキャン）PDFのため文字を読み取れませんでした。テキスト形式のPDFかExcelをご利用ください。</p>';
  else if (d.refused) body = `<p class="imp-note red"><span>${esc(d.refused)}</span> <span>この帳票は保存できません。</span></p>`;
  else if (!d.rows.length) body = '<p class="imp-note">明細行を自動判定できませんでした。表の形式によっては読み取れない場合があります。</p>';
  else {
    const at = `data-d="${di}"`;
    body = '<div class="imp-fields">' +
      '<label class="field"><span>このファイルを保存する</span>' +
      importSelect(di, 'choice', [['quote', '見積書として保存'], ['invoice', '請求書として保存'], ['skip', '保存しない']], d.choice) + '</label>' +
      `<label class="field"><span>得意先</span><input ${at} data-f="customer" value="${esc(d.customer)}" placeholder="得意先名"></label>` +
      `<label class="field"><span>件名</span><input ${at} data-f="subject" value="${esc(d.subject)}" placeholder="件名（任意）"></label>` +
      `<label class="field"><span>日付</span><input type="date" ${at} data-f="date" value="${esc(d.date)}"></label>` +
      '</div>' +
      (d.suggest && pdfCompact(d.customer) !== pdfCompact(d.suggest)
        ? `<p class="small imp-suggest">登録済みの似た得意先：<b>${esc(d.suggest)}</b> <button type="button" class="btn sm" data-act="impUseCust" data-id="${di}">この得意先にする</button></p>` : '') +
      `<label class="check"><input type="checkbox" ${at} data-f="settled"${d.settled ? ' checked' : ''}> 請求書として保存するとき、日付の日に入金済みとして登録する</label>` +
      `<p class="imp-total">合計（税込） <b data-total="${di}">${yen(importTotal(d))}</b></p>` +
      d.rows.map((r, ri) => importRowHTML(di, ri, r)).join('');
  }
  return `<section class="imp-doc" data-doc="${di}">${head}${body}</section>`;
}

/** The documents of the shown page, with the page switcher when there is more than one. */
function importPageHTML() {
  const st = IMPORT;
  const [from, to] = st.pages[st.page];
  let html = '';
  for (let i = from; i < to; i++) html += importDocHTML(st.docs[i], i);
  if (st.pages.length < 2) return html;
  const pager = '<div class="imp-pager">' +
    `<button type="button" class="btn sm" data-act="impPage" data-val="${st.page - 1}"${st.page ? '' : ' disabled'}>前へ</button>` +
    `<span>${st.page + 1} / ${st.pages.length} ページ</span>` +
    `<button type="button" class="btn sm" data-act="impPage" data-val="${st.page + 1}"${st.page + 1 < st.pages.length ? '' : ' disabled'}>次へ</button></div>`;
  return pager + html + pager;
}

/** Shows another page of the dialog (or the same one again, where it was scrolled to). */
function importShowPage(n) {
  const again = IMPORT && n === IMPORT.page;
  if (!IMPORT) return;
  IMPORT.page = Math.max(0, Math.min(IMPORT.pages.length - 1, n));
  const box = document.getElementById('impDocs');
  if (!box) return;
  box.innerHTML = importPageHTML();
  applyLangScope(box);
  if (!again) box.scrollIntoView({ block: 'start' });
}

/** Takes an edit of the dialog into its model. @param {Event} e */
function onImportEdit(e) {
  const el = /** @type {HTMLInputElement} */ (e.target);
  const f = el.getAttribute && el.getAttribute('data-f');
  if (!f || !IMPORT) return;
  const d = IMPORT.docs[Number(el.getAttribute('data-d'))];
  if (!d) return;
  const ri = el.getAttribute('data-r');
  const target = ri == null ? d : d.rows[Number(ri)];
  if (!target) return;
  if (el.type === 'checkbox') target[f] = el.checked;
  else if (f === 'rate') {
    target.rate = Number(el.value);
    el.classList.toggle('imp-odd', ![10, 8, 0].includes(target.rate));
  } else if (f === 'qty' || f === 'price' || f === 'disc') target[f] = parseNum(el.value);
  else target[f] = el.value;
  if (ri != null) {
    const out = document.querySelector(`[data-total="${Number(el.getAttribute('data-d'))}"]`);
    if (out) out.textContent = yen(importTotal(d));
  }
}

/** Draws the check dialog over the read documents. */
function openImportDialog(docs) {
  IMPORT = importModel(docs);
  const none = IMPORT.items === 0;
  const box = openForm({
    title: 'ファイル取込',
    wide: true,
    submitText: none ? '閉じる' : '追加する',
    html: '<p class="hint">PDF・Excelの内容を確認してください。このまま保存すると、このシステムの見積書／請求書として帳票一覧に保存され、チェックした商品は商品マスタにも追加されます。</p>' +
      '<div id="impDocs" class="imp-docs">' + importPageHTML() + '</div>' +
      `<p class="small">合計 ${IMPORT.items} 件を読み取りました。チェックした商品は「商品マスタ」へ追加されます。</p>`,
    onSave: () => {
      if (none) {
        IMPORT = null;
        closeModal();
        return false;
      }
      try {
        importSave();
      } catch (e) {
        toast('PDFの解析に失敗しました：' + ((e && /** @type {any} */ (e).message) || e), 'err');
      }
      return false;
    },
  });
  box.classList.add('imp-dialog');
  box.addEventListener('input', onImportEdit);
  box.addEventListener('change', onImportEdit);
}

Object.assign(ACTIONS, {
  pdfImport: () => startPdfImport(false),
  folderImport: () => startPdfImport(true),
  impPage: (_id, val) => importShowPage(Number(val)),
  impUseCust: (id) => {
    const d = IMPORT && IMPORT.docs[Number(id)];
    if (!d) return;
    d.customer = d.suggest;
    importShowPage(IMPORT.page);
  },
});
