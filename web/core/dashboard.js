// The home screen: banners, figure cards, latest quotations and receipts, the next
// equipment checks, six months of sales and the largest unpaid invoices. It keeps no
// state: every render computes it again from the data document.

/** One warning banner: badge, text (HTML) and the button that leads to the cure. */
function dashBanner(badge, cls, textHTML, btnLabel, act, val, hint) {
  return '<div class="dash-banner"><span class="badge ' + cls + '"' + (hint ? ' title="' + esc(hint) + '"' : '') + '>' + esc(badge) + '</span>' +
    '<div class="dash-banner-text">' + textHTML + '</div>' +
    '<button type="button" class="btn sm" data-act="' + esc(act) + '"' + (val ? ' data-val="' + esc(val) + '"' : '') + '>' + esc(btnLabel) + '</button></div>';
}

function dashBanners(f) {
  let out = '';
  if (f.setupMissing) {
    out += dashBanner('初期設定', 'b-amber', esc('自社情報（代表者名・住所・インボイス登録番号・振込先）が未入力です。書類に正しく反映するため設定してください。'),
      '設定を開く', 'gotoSettings');
  }
  if (f.lowStock.length) {
    const names = f.lowStock.slice(0, DASH_STOCK_NAMES).map((it) => esc(it.name) + '（残 ' + esc(num(parseNum(it.stock))) + '）').join('、');
    out += dashBanner('在庫アラート', 'b-amber', '安全在庫を下回った商品が <b>' + f.lowStock.length + '件</b>あります：' + names +
      (f.lowStock.length > DASH_STOCK_NAMES ? ' ほか' : ''), '在庫管理へ', 'goto', 'stock');
  }
  if (f.inv.aged) {
    out += dashBanner('回収アラート', 'b-red', '滞留30日以上の未入金が <b>' + f.inv.aged + '件</b>（合計 ¥' + num(f.inv.agedSum) +
      '）あります。入金確認をお願いします。', '請求書を見る', 'goto', 'invoices');
  }
  if (f.backupDays >= DASH_BACKUP_DAYS) {
    const first = S.meta && S.meta.lastBackup ? '最終バックアップから ' + f.backupDays + ' 日経過しています。' : 'バックアップがまだ書き出されていません。';
    const second = IS_SERVER ? 'データはサーバーPCに保存されています。バックアップ（JSON）の書き出しをおすすめします。'
      : 'データはこの端末にのみ保存されています。定期的にJSONを書き出してください。';
    out += dashBanner('バックアップ', 'b-amber', '<div>' + esc(first) + '</div><div>' + esc(second) + '</div>', '今すぐ書き出す', 'exportBackup');
  }
  const eq = f.eq;
  if (eq.soonChecks.length || eq.soonWarranty.length) {
    const cust = (id) => { const c = f.custs.get(id); return c ? c.name : ''; };
    const lines = eq.soonChecks.map((e) => '<div>' + esc('・点検 ' + dsp(e.nextCheck)) + '　' + esc(e.name) + '　' + esc(cust(e.customerId)) + '</div>').join('') +
      eq.soonWarranty.map(({ e, end }) => '<div class="dash-warranty">' + esc('・保証満了 ' + dsp(end)) + '　' + esc(e.name) + '　' + esc(cust(e.customerId)) + '</div>').join('');
    out += dashBanner('保守リマインド', 'b-amber', lines, '設備台帳', 'goto', 'equipment', '点検時期・保証満了が近い設備');
  }
  return out;
}

function dashCards(f) {
  return '<div class="stat-grid">' +
    statCard('今月の見積金額', num(f.quoteSum), '円', f.quoteCount + '件') +
    statCard('今月の請求額', num(f.inv.monthSum), '円', f.inv.monthCount + '件', 'k2') +
    statCard('未入金残高', num(f.inv.outstanding), '円', f.inv.unpaid + '件', 'k3') +
    statCard('設備台帳', String(f.eq.active), '台', '保証切れ ' + f.eq.expired + '件', 'k4') + '</div>';
}

/** A card with a heading, an optional list button and a table (or the empty text). */
function dashCard(title, route, head, rows, emptyText, hint) {
  return '<div class="card dash-card"><div class="ed-card-head"><h3>' + esc(title) + (hint ? ' <span class="card-hint">' + esc(hint) + '</span>' : '') + '</h3>' +
    (route ? '<button type="button" class="btn sm" data-act="goto" data-val="' + esc(route) + '">' + esc(route === 'equipment' ? '設備台帳' : '一覧') + '</button>' : '') + '</div>' +
    (rows.length ? '<table class="list-table"><thead><tr>' + head.map((h) => '<th>' + esc(h) + '</th>').join('') + '</tr></thead><tbody>' + rows.join('') + '</tbody></table>'
      : '<div class="empty">' + esc(emptyText) + '</div>') + '</div>';
}

function dashRow(act, id, cells) {
  return '<tr class="row-link" data-act="' + esc(act) + '" data-id="' + esc(id) + '">' + cells + '</tr>';
}

function dashQuotes(f) {
  return dashCard('直近の見積書', 'quotes', ['見積番号', '得意先／件名', '金額', '状態'], f.quotes.map((q) => {
    const c = f.custs.get(q.customerId);
    const st = Q_STATUS[statusOf(Q_STATUS, q.status)];
    return dashRow('openQuote', q.id, '<td>' + esc(q.no) + '</td><td>' + esc(c ? c.name : '—') +
      '<div class="small muted ellipsis">' + esc(q.subject || '') + '</div></td><td class="num">' + yen(docTotals(q).total) +
      '</td><td><span class="badge ' + st.cls + '">' + esc(st.label) + '</span></td>');
  }), 'まだ見積書がありません');
}

function dashReceipts(f) {
  return dashCard('最近の領収書', 'receipts', ['領収番号', '宛名', '金額'], f.receipts.map((r) =>
    dashRow('openReceipt', r.id, '<td>' + esc(r.no) + '<div class="small muted">' + esc(dsp(r.date)) + '</div></td><td>' + esc(r.payer || '') +
      '</td><td class="num">' + yen(parseNum(r.amount)) + '</td>')), '領収書はまだありません');
}

function dashChecks(f) {
  return dashCard('点検・保証アラート', 'equipment', ['設備', '設置先', '次回点検／期限'], f.eq.checks.map((e) => {
    const c = f.custs.get(e.customerId);
    const late = e.nextCheck < f.today;
    const badge = e.nextCheck ? '<span class="badge ' + (late ? 'b-red' : 'b-gray') + '">' + esc(dsp(e.nextCheck) + (late ? ' 期限' : '')) + '</span>' : '—';
    return dashRow('openEquip', e.id, '<td>' + esc(e.name) + '<div class="small muted">' + esc([e.code, e.model].filter(Boolean).join(' ')) +
      '</div></td><td>' + esc(c ? c.name : '—') + '<div class="small muted">' + esc(e.site || '') + '</div></td><td>' + badge + '</td>');
  }), '予定なし');
}

/** The monthly bar chart: invoiced and received side by side, oldest month left. */
function barChart(entries, max) {
  const top = max > 0 ? max : 1;
  const groups = entries.map((e) => {
    const invH = Math.max(2, Math.round((e.inv / top) * 78));
    const paidH = Math.max(1, Math.round((e.paid / top) * 78));
    return '<div class="bar-group"><div class="bar-val">' + (e.inv ? Math.round(e.inv / 10000) : '') + '</div>' +
      '<div class="bar-pair"><div class="bar" style="height:' + invH + 'px;background:#2a72a8" title="' + esc('請求 ' + yen(e.inv)) + '"></div>' +
      '<div class="bar" style="height:' + paidH + 'px;background:#7fc8b8" title="' + esc('入金 ' + yen(e.paid)) + '"></div></div>' +
      '<div class="bar-lbl">' + esc(e.label) + '</div></div>';
  }).join('');
  return '<div class="bar-chart">' + groups + '</div><div class="bar-legend"><span><i style="background:#2a72a8"></i>請求額</span>' +
    '<span><i style="background:#7fc8b8"></i>入金額</span><span class="spacer"></span><span>単位：万円</span></div>';
}

function dashChart(f) {
  let max = 0;
  for (const e of f.bars) max = Math.max(max, e.inv, e.paid);
  return '<div class="card dash-card"><div class="ed-card-head"><h3>月別売上（請求ベース） <span class="card-hint">直近6ヶ月</span></h3></div>' +
    barChart(f.bars, max || 1) + '</div>';
}

function dashUnpaid(f) {
  return dashCard('未入金の請求書', 'invoices', ['請求番号', '得意先', '請求額', '未入金'], f.inv.top.map(({ inv, total, rest, paid }) => {
    const c = f.custs.get(inv.customerId);
    const aging = agingInfo(inv, paid);
    return dashRow('openInvoice', inv.id, '<td>' + esc(inv.no) + '<div class="small muted">' + esc(dsp(inv.date)) + '</div></td><td>' + esc(c ? c.name : '—') +
      '</td><td class="num">' + yen(total) + '</td><td class="num"><span class="red">' + yen(rest) + '</span>' +
      (aging ? '<div><span class="badge ' + aging.cls + '">' + esc(aging.label) + '</span></div>' : '') + '</td>');
  }), '未入金はありません');
}

function dashOnlineNote() {
  if (IS_SERVER || typeof location === 'undefined' || location.protocol !== 'https:') return '';
  return '<div class="card notice-card"><b>オンライン版（お試し）を表示中です。</b>この画面には会社の共有データは入っていません。' +
    '日々の業務は、サーバーPCの設定画面に表示されるスマホ用アドレス（192.168. で始まるURL）から開いてください。</div>';
}

function viewDashboard() {
  const f = dashboardFigures();
  return dashOnlineNote() +
    pageHead('ダッシュボード', esc(djpw(f.today)), '<button type="button" class="btn primary" data-act="newQuote">' + icon('i-plus') + '見積書を作成</button>' +
      '<button type="button" class="btn" data-act="newDelivery">納品書</button><button type="button" class="btn" data-act="newReceipt">領収書</button>') +
    dashBanners(f) + dashCards(f) +
    '<div class="dash-cols dash-wide"><div>' + dashQuotes(f) + dashReceipts(f) + '</div><div>' + dashChecks(f) + '</div></div>' +
    '<div class="dash-cols"><div>' + dashChart(f) + '</div><div>' + dashUnpaid(f) + '</div></div>';
}
