// Placing the logo and the two seals by eye: a live paper per placement (an A4
// quotation for markCfg, the A5 receipt for rcCfg) whose pictures are dragged, and
// inputs in millimetres. The working copies live until the settings form is saved;
// the form's save reads the inputs, so every change here is written into them.
// The pictures are styled with the papers' own placement styles: what the preview
// shows is what prints.

/** Screen pixels per millimetre at 96 pixels per inch. */
const MM_PX = 3.7795;
const MARK_KINDS = Object.freeze([['logo', 'ロゴ'], ['seal', '社印'], ['staff', '担当印']]);
const MARK_AXES = Object.freeze([['X', 'x'], ['Y', 'y'], ['Size', 'size']]);
const MARK_RESIZE_MS = 200;
/** Drags move in half millimetres: finer steps cannot be placed by hand anyway. */
const MARK_DRAG_STEP = 0.5;

/** What differs between the A4 and the receipt editor. */
const MARK_EDITORS = Object.freeze({
  markCfg: Object.freeze({
    prefix: 'mk_', wrap: 'markPaperWrap', paper: 'markPaper', resetAct: 'markReset',
    widthMm: 210, heightMm: 297, maxBox: 640, unknownBox: 560,
    resets: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 15 }, staff: { x: 0, y: 0, size: 8 } },
    sel: { logo: '.co-logo', seal: '.co-seal', staff: '.sign-seal' },
    // Stronger than on paper, so that the pictures stand out while they are placed.
    extra: { logo: 'opacity:1;', seal: 'opacity:0.85;', staff: 'transform:none;opacity:0.9;' },
  }),
  rcCfg: Object.freeze({
    prefix: 'rc_', wrap: 'rcPaperWrap', paper: 'rcPaper', resetAct: 'markResetRc',
    widthMm: 148, heightMm: 210, maxBox: 480, unknownBox: 400,
    resets: { logo: { x: 0, y: 0, size: 0 }, seal: { x: 0, y: 0, size: 0 }, staff: { x: 0, y: 0, size: 0 } },
    sel: { logo: '.rc-logo', seal: '.rc-seal', staff: '.rc-staff-seal' },
    extra: { logo: '', seal: '', staff: '' },
  }),
});

/** Working copies of the A4 and the receipt placement. */
let MARK_EDIT = null;
let RC_EDIT = null;
/** The scale each preview was last drawn at (pointer travel → millimetres). */
const MARK_SCALE = { markCfg: 1, rcCfg: 1 };
let MARK_RESIZE_TIMER = 0;
let MARK_RESIZE_BOUND = false;

/** The working copy of a placement, loaded from the stored setting when missing or asked. */
function markWork(cfg, reload) {
  if (cfg === 'rcCfg') {
    if (reload || !RC_EDIT) RC_EDIT = rcCfg();
    return RC_EDIT;
  }
  if (reload || !MARK_EDIT) MARK_EDIT = markCfg();
  return MARK_EDIT;
}

function markClamp(v, range) {
  return Math.min(range[1], Math.max(range[0], v));
}

/** One image's group: label, X, Y and size in mm, and its reset button. */
function markGroupHTML(cfg, kind, label, v) {
  const ed = MARK_EDITORS[cfg];
  const input = (axis, key, w) => '<input name="' + ed.prefix + kind + axis + '" inputmode="decimal" value="' +
    esc(String(v[key])) + '" style="width:' + w + 'px">';
  return '<div class="mark-tool"><b>' + esc(label) + '</b><span>X</span>' + input('X', 'x', 50) + '<span>Y</span>' + input('Y', 'y', 50) +
    '<span>サイズ</span>' + input('Size', 'size', 54) + '<span>mm</span>' +
    '<button type="button" class="btn sm" data-act="' + ed.resetAct + '" data-id="' + kind + '">リセット</button></div>';
}

function markToolHTML(kind, label, v) {
  return markGroupHTML('markCfg', kind, label, v);
}

function rcToolHTML(kind, label, v) {
  return markGroupHTML('rcCfg', kind, label, v);
}

/** The two editor fields of the settings form, filled from the stored settings. */
function markEditorsHTML() {
  const m = markCfg();
  const r = rcCfg();
  return '<div class="field mark-field"><span>ロゴ・社印・担当印の位置（ドラッグで調整）</span>' +
    '<div class="mark-tools" data-mark="markCfg">' + MARK_KINDS.map(([k, l]) => markToolHTML(k, l, m[k])).join('') + '</div>' +
    '<input type="hidden" name="sealSize" value="' + esc(String(m.staff.size)) + '">' +
    '<input type="hidden" name="sealDx" value="' + esc(String(m.staff.x)) + '">' +
    '<input type="hidden" name="sealDy" value="' + esc(String(m.staff.y)) + '">' +
    '<div id="markPaperWrap" class="mark-wrap"><div id="markPaper" class="mark-paper"></div></div>' +
    '<div class="muted small">上の白い紙プレビューで、ロゴ・社印・担当印をそのままドラッグして位置を決めてください。X＝左右、Y＝上下（mm）、' +
    'サイズは mm（ロゴのサイズ 0 は自動）。決めたら下の「設定を保存」を押します。A4帳票（見積・請求・納品・発注）に反映されます。</div></div>' +
    '<div class="field mark-field"><span>領収書（A5・148×210mm）のロゴ・社印・担当印の位置</span>' +
    '<div class="mark-tools" data-mark="rcCfg">' + MARK_KINDS.map(([k, l]) => rcToolHTML(k, l, r[k])).join('') + '</div>' +
    '<div id="rcPaperWrap" class="mark-wrap mark-wrap--rc"><div id="rcPaper" class="mark-paper mark-paper--rc"></div></div>' +
    '<div class="muted small">領収書プレビュー上でも同じようにドラッグできます。ここで決めた位置は、領収書（A5）の印刷・PDFに反映されます。' +
    '80mmレシートは従来どおり固定です。</div></div>';
}

/** The first stored quotation, else a sample one addressed to the first customer. */
function markSampleQuote() {
  const first = coll('quotes')[0];
  if (first) return first;
  const cust = coll('customers')[0];
  return {
    id: 'markSample', no: 'Q-202612-001', date: '2026-12-04', due: '2026-12-04', subject: 'サンプル見積',
    customerId: cust ? cust.id : '', custSnap: cust ? Object.assign({}, cust) : undefined, terms: '', note: '',
    lines: [{ name: 'サンプル品目', qty: 1, unit: '式', price: 10000, rate: 10, disc: 0 }],
  };
}

/** A receipt large enough to show the revenue-stamp box. */
function rcSample() {
  const cust = coll('customers')[0];
  return {
    id: 'rcSample', no: 'R-202612-001', date: '2026-12-04', amount: 388000,
    payer: (cust && cust.name) || '株式会社サンプル', honor: (cust && cust.honor) || '御中',
    forWhat: 'KTVフロア音響工事', method: '現金', note: '',
  };
}

/** Scales a preview to its box (at most the box's cap, never enlarged) and keeps the scale. */
function scaleMarkPreview(cfg) {
  const ed = MARK_EDITORS[cfg];
  const wrap = document.getElementById(ed.wrap);
  const box = document.getElementById(ed.paper);
  if (!wrap || !box) return;
  const boxW = Math.min(ed.maxBox, wrap.clientWidth || ed.unknownBox);
  const scale = Math.min(1, boxW / (ed.widthMm * MM_PX));
  box.style.transform = 'scale(' + scale + ')';
  wrap.style.height = Math.round(ed.heightMm * MM_PX * scale) + 'px';
  MARK_SCALE[cfg] = scale;
}

/** Draws the paper's first page into a preview box; an empty paper when building fails. */
function drawMarkPaper(cfg, build, emptyClass) {
  const box = document.getElementById(MARK_EDITORS[cfg].paper);
  if (!box) return false;
  let html = '';
  try {
    html = build();
  } catch {
    html = '';
  }
  const tpl = document.createElement('template');
  tpl.innerHTML = html;
  const first = tpl.content.querySelector('.paper');
  if (first) box.replaceChildren(first);
  else box.innerHTML = '<div class="paper ' + emptyClass + '"></div>';
  scaleMarkPreview(cfg);
  return true;
}

/** The three pictures of a preview (null where the paper shows none). */
function markPreviewEls(cfg) {
  const ed = MARK_EDITORS[cfg];
  const box = document.getElementById(ed.paper);
  const out = {};
  for (const [kind] of MARK_KINDS) out[kind] = box ? box.querySelector(ed.sel[kind]) : null;
  return out;
}

function markEls() {
  return markPreviewEls('markCfg');
}

/** Styles each picture shown as the papers place it, from the working copy. */
function applyPlacement(cfg) {
  const ed = MARK_EDITORS[cfg];
  const w = markWork(cfg);
  const els = markPreviewEls(cfg);
  for (const [kind] of MARK_KINDS) {
    const el = els[kind];
    if (!el) continue;
    const css = cfg === 'rcCfg' ? rcMarkCSS(kind, w[kind]) : markCSS(kind, w[kind]);
    el.style.cssText = css + ed.extra[kind];
  }
}

function applyMarkPreview() {
  applyPlacement('markCfg');
}

function applyRcPreview() {
  applyPlacement('rcCfg');
}

function markFormField(name) {
  const form = /** @type {HTMLFormElement|null} */ (document.getElementById('settingsForm'));
  const el = form && form.elements.namedItem(name);
  return el instanceof HTMLInputElement ? el : null;
}

/** Writes the working copy into the editor's inputs. */
function syncInputs(cfg) {
  const ed = MARK_EDITORS[cfg];
  const w = markWork(cfg);
  for (const [kind] of MARK_KINDS) {
    for (const [axis, key] of MARK_AXES) {
      const el = markFormField(ed.prefix + kind + axis);
      if (el) el.value = String(w[kind][key]);
    }
  }
  if (cfg !== 'markCfg') return;
  for (const [name, key] of [['sealSize', 'size'], ['sealDx', 'x'], ['sealDy', 'y']]) {
    const el = markFormField(name);
    if (el) el.value = String(w.staff[key]);
  }
}

function syncMarkInputs() {
  syncInputs('markCfg');
}

function syncRcInputs() {
  syncInputs('rcCfg');
}

/** Typed values that read as numbers go into the working copy, clamped; the inputs stay as typed. */
function readPlacementInputs(cfg) {
  const ed = MARK_EDITORS[cfg];
  const ranges = PLACEMENT_RANGES[cfg];
  const w = markWork(cfg);
  for (const [kind] of MARK_KINDS) {
    for (const [axis, key] of MARK_AXES) {
      const el = markFormField(ed.prefix + kind + axis);
      const n = el ? parseFloat(halfWidth(el.value)) : NaN;
      if (Number.isFinite(n)) w[kind][key] = markClamp(n, ranges[kind][key]);
    }
  }
}

function markInput() {
  readPlacementInputs('markCfg');
  applyMarkPreview();
}

function rcInput() {
  readPlacementInputs('rcCfg');
  applyRcPreview();
}

function resetPlacement(cfg, kind) {
  const reset = MARK_EDITORS[cfg].resets[kind];
  if (!reset) return;
  markWork(cfg)[kind] = Object.assign({}, reset);
  applyPlacement(cfg);
  syncInputs(cfg);
}

function resetMark(kind) {
  resetPlacement('markCfg', kind);
}

function resetMarkRc(kind) {
  resetPlacement('rcCfg', kind);
}

/**
 * Pointer drags (mouse, pen, touch) on the preview's pictures move x and y by the
 * pointer's travel in millimetres on screen, in half-millimetre steps, clamped.
 */
function bindPlacementDrag(cfg) {
  const ranges = PLACEMENT_RANGES[cfg];
  const els = markPreviewEls(cfg);
  for (const [kind] of MARK_KINDS) {
    const el = els[kind];
    if (!el) continue;
    el.classList.add('mark-drag');
    el.draggable = false;
    let start = null;
    el.addEventListener('pointerdown', (e) => {
      const p = markWork(cfg)[kind];
      start = { px: e.clientX, py: e.clientY, x: p.x, y: p.y };
      try { el.setPointerCapture(e.pointerId); } catch { /* a synthetic pointer has nothing to capture */ }
      e.preventDefault();
    });
    el.addEventListener('pointermove', (e) => {
      if (!start) return;
      const perMm = MM_PX * MARK_SCALE[cfg];
      const step = (v) => Math.round(v / MARK_DRAG_STEP) * MARK_DRAG_STEP;
      const p = markWork(cfg)[kind];
      p.x = markClamp(step(start.x + (e.clientX - start.px) / perMm), ranges[kind].x);
      p.y = markClamp(step(start.y + (e.clientY - start.py) / perMm), ranges[kind].y);
      applyPlacement(cfg);
      syncInputs(cfg);
    });
    const end = (e) => {
      if (!start) return;
      start = null;
      try { el.releasePointerCapture(e.pointerId); } catch { /* already released */ }
    };
    el.addEventListener('pointerup', end);
    el.addEventListener('pointercancel', end);
  }
}

function bindMarkDrag() {
  bindPlacementDrag('markCfg');
}

function bindRcDrag() {
  bindPlacementDrag('rcCfg');
}

function renderMarkPreview() {
  markWork('markCfg', true);
  if (!drawMarkPaper('markCfg', () => buildQuoteDoc(markSampleQuote()), 'paper--a4')) return;
  applyMarkPreview();
  bindMarkDrag();
  syncMarkInputs();
}

function renderRcPreview() {
  markWork('rcCfg', true);
  if (!drawMarkPaper('rcCfg', () => buildReceiptDoc(rcSample()), 'paper--receipt')) return;
  applyRcPreview();
  bindRcDrag();
  syncRcInputs();
}

function rescaleMarkPreviews() {
  scaleMarkPreview('markCfg');
  scaleMarkPreview('rcCfg');
}

/** Draws both previews and listens to the inputs; called when the settings screen is bound. */
function drawMarkEditors() {
  renderMarkPreview();
  renderRcPreview();
  for (const tools of document.querySelectorAll('.mark-tools[data-mark]')) {
    const handler = tools.getAttribute('data-mark') === 'rcCfg' ? rcInput : markInput;
    tools.addEventListener('input', handler);
  }
  if (MARK_RESIZE_BOUND) return;
  MARK_RESIZE_BOUND = true;
  window.addEventListener('resize', () => {
    clearTimeout(MARK_RESIZE_TIMER);
    MARK_RESIZE_TIMER = setTimeout(rescaleMarkPreviews, MARK_RESIZE_MS);
  });
}

Object.assign(ACTIONS, {
  markReset: (id) => resetMark(id),
  markResetRc: (id) => resetMarkRc(id),
});
