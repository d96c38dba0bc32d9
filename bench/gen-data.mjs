#!/usr/bin/env node
// Generator of realistic data documents of a chosen size, for benchmarks and
// large-data tests: `node bench/gen-data.mjs --mb 20 > doc.json`, or by record
// counts: `node bench/gen-data.mjs --preset ten-years > doc.json` (a company's ten
// years), `--invoices 500 --customers 40 ...` (the other counts then follow --mb).
//
// The document looks like years of one small company's work: customers, items,
// quotations, invoices and delivery notes with lines (most with frozen totals, some
// without, as conversions leave them), receipts, payments, stock moves, equipment
// with maintenance, purchase orders, suppliers, manual vouchers, bank rows and the
// audit log; a few values in the translated forms that migration repairs. It is
// valid input for the web client's `migrate`. Deterministic for a seed
// and a "today".
//
// Item stocks are the sums of their stock moves, walked in date order.
//
// As a module: generateDocument({ mb, seed, today, counts }) -> object;
// generateText(...) -> JSON text. `counts` (see COUNT_KEYS) fixes the number of
// records instead of the size; PRESETS holds the named sets of counts.
import { pathToFileURL } from 'node:url';
import { resolve } from 'node:path';
import { writeFileSync } from 'node:fs';

const MiB = 1048576;

function rng(seed) {
  let a = seed >>> 0 || 1;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (lo, hi) => lo + Math.floor(next() * (hi - lo + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
  };
}

const pad = (n, l = 2) => String(n).padStart(l, '0');
const iso = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
const dayOf = (y, m, d) => new Date(y, m, d, 12);

const SURNAMES = ['佐藤', '鈴木', '高橋', '田中', '伊藤', '渡辺', '山本', '中村', '小林', '加藤', '吉田', '山田', '松本', '井上', '木村', '林', '清水', '山崎', '森', '池田'];
const GIVEN = ['健一', '翔太', '美咲', '陽菜', '大輔', '彩', '拓也', '花子', '誠', '由美', '蓮', '葵', '悠斗', '結衣'];
const CUST_KIND = ['株式会社', '有限会社', '合同会社', ''];
const CUST_WORD = ['ミナト', 'ひかり', 'さくら', 'アオバ', 'ツバサ', 'ホクト', 'みどり', 'カナデ', 'ソラ', 'ルミナ', 'あけぼの', 'スバル', 'いろは', 'マルヨシ', 'ニシキ'];
const CUST_TRADE = ['エンタテインメント', '興産', '商事', 'フーズ', 'カラオケ', '不動産', '観光', 'ホールディングス', '食堂', 'ダイニング', '建設', 'サービス'];
const CITIES = ['東京都港区芝浦', '東京都新宿区西新宿', '神奈川県横浜市中区山下町', '埼玉県さいたま市大宮区桜木町', '千葉県千葉市中央区富士見', '東京都渋谷区宇田川町', '大阪府大阪市北区梅田'];
const CATS = ['強電（電気設備）', '弱電（通信設備）', 'LEDスクリーン', 'KTV設計・施工', 'カラオケ音響', '照明・演出', 'マーキー・電飾', '点餐システム', '監視カメラ', '施工・工事', '空調・換気', 'ネットワーク・LAN', '保守・メンテナンス', 'その他'];
const UNITS = ['式', '台', '個', '本', '枚', 'セット', '箇所', '室', 'm', '㎡', '人', '日', '時間', '回'];
const EQ_CATS = ['LEDスクリーン', 'カラオケ機器', '音響設備', '照明設備', '電源・分電盤', '監視カメラ', 'ネットワーク機器', '点餐システム端末', 'POSレジ', '空調設備', '看板・マーキー'];
const PRODUCT = ['LEDパネル', '制御ユニット', 'スピーカー', 'アンプ', 'マイク', 'ダウンライト', 'スポットライト', 'ネットワークカメラ', 'レコーダー', 'タブレット端末', 'プリンター', 'ルーター', 'スイッチングハブ', '分電盤', '配線工事', '取付金具', '電源ユニット', 'ケーブル'];
const SPEC = ['屋内用', '屋外防水', 'PoE対応', '業務用', '高輝度', '2ch', '4K対応', 'Cat6', '調光対応', '壁掛け', '天井埋込'];
const SUBJECTS = ['KTVルーム改装工事', 'LEDビジョン設置', '防犯カメラ増設', '店内照明リニューアル', 'タブレット注文システム導入', '音響設備更新', '看板電飾工事', '店舗LAN整備', '定期保守点検', '分電盤増設工事'];
const TERMS = '納期：ご契約後 約30日\n支払条件：請求書発行後30日以内\n有効期限：見積日より30日\n納品場所：貴社指定現場';
const PAY_TERMS = '支払条件：請求書発行後30日以内';
const NOTES = ['', '', '現地調査の結果により数量が変わる場合があります。', '夜間作業の場合は別途お見積りいたします。', '既設機器の撤去・処分費を含みます。'];
const PAY = ['銀行振込', '銀行振込', '銀行振込', '現金', 'クレジットカード', '小切手'];
const MAINT = ['定期点検', '故障修理', '部品交換', '設定変更', 'その他'];
const AUDIT_KINDS = ['create', 'update', 'update', 'delete', 'login', 'stock', 'pdf'];
const RETIRED = 'メニュー登録（50品目まで）を含みます。';
// Half-width kana as bank statements print payer names.
const KANA = { ミナト: 'ﾐﾅﾄ', ひかり: 'ﾋｶﾘ', さくら: 'ｻｸﾗ', アオバ: 'ｱｵﾊﾞ', ツバサ: 'ﾂﾊﾞｻ', ホクト: 'ﾎｸﾄ', みどり: 'ﾐﾄﾞﾘ', カナデ: 'ｶﾅﾃﾞ', ソラ: 'ｿﾗ', ルミナ: 'ﾙﾐﾅ', あけぼの: 'ｱｹﾎﾞﾉ', スバル: 'ｽﾊﾞﾙ', いろは: 'ｲﾛﾊ', マルヨシ: 'ﾏﾙﾖｼ', ニシキ: 'ﾆｼｷ' };
const KANA_TRADE = { エンタテインメント: 'ｴﾝﾀﾃｲﾝﾒﾝﾄ', 興産: 'ｺｳｻﾝ', 商事: 'ｼﾖｳｼﾞ', フーズ: 'ﾌｰｽﾞ', カラオケ: 'ｶﾗｵｹ', 不動産: 'ﾌﾄﾞｳｻﾝ', 観光: 'ｶﾝｺｳ', ホールディングス: 'ﾎｰﾙﾃﾞｲﾝｸﾞｽ', 食堂: 'ｼﾖｸﾄﾞｳ', ダイニング: 'ﾀﾞｲﾆﾝｸﾞ', 建設: 'ｹﾝｾﾂ', サービス: 'ｻｰﾋﾞｽ' };
const KANA_KIND = { 株式会社: 'ｶ)', 有限会社: 'ﾕ)', 合同会社: 'ﾄﾞ)', '': '' };

/** Record counts a document can be asked for; the ones not given follow `mb`. */
export const COUNT_KEYS = ['months', 'customers', 'items', 'quotes', 'invoices', 'deliveries', 'receipts', 'stockMoves', 'vouchers', 'equipment', 'purchases', 'auditLog', 'bankPending'];

export const PRESETS = {
  // A company's ten years: 20 to 50 MB of JSON.
  'ten-years': { months: 120, customers: 3000, items: 5000, quotes: 10000, invoices: 10000, deliveries: 1200, receipts: 1200, stockMoves: 50000, vouchers: 30000, equipment: 1000, purchases: 600, auditLog: 6000, bankPending: 300 },
};

/** @returns {object} a data document of about `mb` MiB of JSON text */
export function generateDocument({ mb = 1, seed = 1, today = new Date(), counts = null } = {}) {
  const C = counts || {};
  const byCount = COUNT_KEYS.some((k) => C[k] != null);
  const months = byCount ? Math.max(1, C.months || 120) : 0;
  // This month's share of a count spread evenly over the months (`back` 0 = now).
  const share = (total, back) => Math.floor((total * (back + 1)) / months) - Math.floor((total * back) / months);
  const r = rng(seed);
  const target = Math.max(0.05, Number(mb)) * MiB;
  const B36 = '0123456789abcdefghijklmnopqrstuvwxyz';
  let clock = 0;
  const uid = (p) => {
    let s = p + '_';
    for (let i = 0; i < 6; i++) s += B36[r.int(0, 35)];
    clock = (clock + r.int(1, 977)) % 46656;
    return s + clock.toString(36).padStart(3, '0');
  };
  let bytes = 0;
  const add = (list, rec) => { list.push(rec); bytes += Buffer.byteLength(JSON.stringify(rec)) + 1; return rec; };
  const T = new Date(today.getFullYear(), today.getMonth(), today.getDate(), 12);
  // A month of work of a company this size; smaller documents are smaller companies,
  // so that every size spans a few years.
  const scale = Math.min(1, Math.max(0.04, target / (20 * MiB)));
  const per = (n) => Math.max(1, Math.round(n * scale));

  const logo = 'data:image/png;base64,' + Buffer.from(Array.from({ length: 30000 }, () => r.int(0, 255))).toString('base64');
  const doc = {
    v: 1,
    company: {
      name: 'ORBELA株式会社', enName: 'ORBELA CO., LTD.', rep: '代表取締役　織部 蓮', staff: '営業部　白石 奏',
      zip: '108-0099', address: '東京都港区芝浦九丁目9番9号 オルベラビル3F', tel: '03-0000-4510', mobile: '',
      email: 'info@orbela.example', regNo: 'T0000000000000', logo, sealImg: logo.slice(0, 20000), staffSealImg: '', seal: true,
      bankCode: '0999', branchCode: '099', bankName: 'みなと未来銀行', bankBranch: '芝浦支店', bankType: '普通',
      bankAccount: '0004510', bankHolder: 'オルベラ（カ', quoteDays: 30, dueDays: 30, rounding: 'floor',
      note: '上記金額は税抜表示です。', noPrefix: { quote: 'Q', invoice: 'B', receipt: 'R', delivery: 'N', purchase: 'PO', equip: 'EQ' },
      sealCfg: { size: 8, dx: 0, dy: 0 },
    },
    meta: { updatedAt: T.toISOString(), lastBackup: iso(T), resetCode: 'ORBELA-0000', lang: 'ja' },
    customers: [], items: [], quotes: [], invoices: [], deliveries: [], receipts: [], payments: [], equipment: [],
    users: [], stockMoves: [], purchases: [], suppliers: [], journal: [], auditLog: [], bank: [],
    cats: { item: CATS.slice(), equip: EQ_CATS.slice(), unit: UNITS.slice() },
  };
  bytes += Buffer.byteLength(JSON.stringify(doc));
  const users = ['admin', '白石', '高田', '前川'];
  users.forEach((name, i) => add(doc.users, {
    id: i ? uid('u') : 'u_admin', name, role: i ? 'user' : 'admin', perms: {}, passHash: 'b2cf3220c46f9f9901368ab5cbdd598f21c0938b77a862ec11e699506c8d495c', createdAt: iso(T),
  }));
  for (let i = 0; i < 12; i++) {
    add(doc.suppliers, { id: uid('sp'), name: `${r.pick(CUST_WORD)}電材株式会社`, person: r.pick(SURNAMES), tel: `03-0000-${pad(r.int(0, 9999), 4)}`, address: r.pick(CITIES) });
  }
  const newItem = () => {
    const n = doc.items.length + 1;
    const product = r.pick(PRODUCT);
    return add(doc.items, {
      id: uid('it'), code: 'P-' + pad(n, 3), name: `${product} ${r.pick(SPEC)} 型式${r.int(100, 9999)}`, spec: `${r.pick(SPEC)}・${r.pick(SPEC)}`,
      // Some older records hold the forms that migration translates back.
      unit: r.chance(0.01) ? r.pick(['units', 'pcs', 'lot']) : r.pick(UNITS),
      price: r.int(5, 900) * 100, rate: r.chance(0.05) ? 8 : r.chance(0.03) ? 0 : 10,
      cat: r.chance(0.01) ? 'LED screen' : r.pick(CATS), cost: r.int(2, 500) * 100,
      stock: r.int(-2, 40), minStock: r.chance(0.3) ? r.int(1, 5) : 0, note: r.chance(0.05) ? RETIRED : '',
      prices: {},
    });
  };
  const nameParts = new Map();
  const newCustomer = (created) => {
    const n = doc.customers.length + 1;
    const parts = { kind: r.pick(CUST_KIND), word: r.pick(CUST_WORD), trade: r.pick(CUST_TRADE) };
    const id = uid('c');
    nameParts.set(id, parts);
    return add(doc.customers, {
      id, code: 'C-' + pad(n, 3), name: `${parts.kind}${parts.word}${parts.trade}${r.chance(0.3) ? ' ' + r.pick(['本店', '新宿店', '横浜店', '第二店']) : ''}`,
      honor: r.chance(0.85) ? '御中' : r.pick(['様', 'ご担当者様']), person: `${r.pick(SURNAMES)} ${r.pick(GIVEN)}`,
      tel: `0${r.int(3, 99)}-000-${pad(r.int(0, 9999), 4)}`, zip: `${r.int(100, 999)}-${pad(r.int(0, 9999), 4)}`, email: r.chance(0.5) ? `info${n}@example.jp` : '',
      address: `${r.pick(CITIES)}${r.int(1, 9)}丁目${r.int(1, 30)}番${r.int(1, 20)}号`, terms: r.pick(['請求書発行後30日以内', '月末締め翌月末払い']),
      note: r.chance(0.3) ? 'カラオケ店舗を複数運営' : '', created, starred: r.chance(0.1),
    });
  };
  const monthStart = (back) => iso(dayOf(T.getFullYear(), T.getMonth() - back, 1));
  if (C.items != null) for (let i = 0; i < C.items; i++) newItem();
  else for (let i = 0; i < 40; i++) newItem();
  if (C.customers != null) for (let i = 0; i < C.customers; i++) newCustomer(monthStart(months - 1 - Math.floor((i * months) / C.customers)));
  else for (let i = 0; i < 20; i++) newCustomer(iso(T));

  const makeLines = (prefix = 'ln') => {
    const lines = [];
    const n = byCount ? r.pick([1, 1, 1, 2, 2, 3]) : r.int(2, 12);
    for (let i = 0; i < n; i++) {
      const it = r.pick(doc.items);
      const line = { id: uid(prefix), itemId: it.id, name: it.name, spec: it.spec, cat: it.cat, qty: r.chance(0.1) ? r.int(1, 40) / 2 : r.int(1, 12), unit: it.unit, price: it.price, rate: it.rate };
      if (r.chance(0.1)) line.disc = r.int(1, 50) * 100;
      lines.push(line);
    }
    return lines;
  };
  const totalsOf = (lines, date) => {
    const subs = { 10: 0, 8: 0, 0: 0 };
    for (const l of lines) subs[l.rate === 8 || l.rate === 0 ? l.rate : 10] += Math.max(0, Math.round(l.qty * l.price) - (l.disc || 0));
    const tax = { 10: Math.floor(subs[10] / 10), 8: Math.floor((subs[8] * 8) / 100), 0: 0 };
    const subtotal = subs[10] + subs[8] + subs[0];
    const taxTotal = tax[10] + tax[8];
    return { subs, tax, subtotal, taxTotal, total: subtotal + taxTotal, rounding: 'floor', snapshotAt: date + 'T03:12:45.120Z' };
  };
  const salesDoc = (kind, no, date, cust, extra) => {
    const lines = makeLines();
    const d = {
      id: uid(kind), no, date, due: iso(new Date(new Date(date).getTime() + 30 * 86400000)), customerId: cust.id,
      custSnap: Object.assign({}, cust), subject: r.pick(SUBJECTS), status: '', person: '白石 奏', lines,
      terms: kind === 'q' || !byCount ? TERMS : PAY_TERMS, note: r.pick(NOTES), updatedAt: date + 'T03:12:45.120Z', updatedBy: r.pick(users), ...extra,
    };
    if (r.chance(0.02)) d.honor = r.pick(['Dear', 'Sama']);
    if (r.chance(0.85)) d.totals = totalsOf(lines, date);
    return d;
  };

  // Month blocks, newest first, until the size is reached; then oldest first.
  const blocks = [];
  // How many records of a kind this month: the count's share, else per month of a
  // company of the asked size.
  const howMany = (key, back, perMonth) => (C[key] != null ? share(C[key], back) : per(perMonth));
  const kanaOf = (c) => {
    const p = nameParts.get(c.id);
    return `${KANA_KIND[p.kind]}${KANA[p.word]}${KANA_TRADE[p.trade]}`;
  };
  for (let back = 0; byCount ? back < months : bytes < target; back++) {
    const y = T.getFullYear();
    const m = T.getMonth() - back;
    const first = dayOf(y, m, 1);
    const ym = `${first.getFullYear()}${pad(first.getMonth() + 1)}`;
    const lastDay = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
    const maxDay = back === 0 ? T.getDate() : lastDay;
    const date = () => iso(dayOf(first.getFullYear(), first.getMonth(), r.int(1, maxDay)));
    const blk = { quotes: [], invoices: [], deliveries: [], receipts: [], payments: [], stockMoves: [], equipment: [], purchases: [], journal: [], auditLog: [], bank: [] };
    if (C.customers == null && r.chance(2 * scale)) newCustomer(date());
    if (C.customers == null && r.chance(scale)) newCustomer(date());
    if (C.items == null && r.chance(0.5)) newItem();
    for (let i = 1; i <= howMany('quotes', back, 60); i++) add(blk.quotes, salesDoc('q', `Q-${ym}-${pad(i, 3)}`, date(), r.pick(doc.customers), { status: r.pick(['draft', 'sent', 'won', 'won', 'lost']) }));
    for (let i = 1; i <= howMany('invoices', back, 45); i++) {
      const inv = add(blk.invoices, salesDoc('i', `B-${ym}-${pad(i, 3)}`, date(), r.pick(doc.customers), { status: 'unpaid', stockApplied: r.chance(0.5) }));
      // A long history keeps a few old invoices unpaid, as real ones do.
      if (byCount ? r.chance(back > 2 ? 0.985 : back > 0 ? 0.8 : 0.4) : back > 0 || r.chance(0.5)) {
        const total = inv.totals ? inv.totals.total : 100000;
        const parts = r.chance(0.2) ? 2 : 1;
        for (let k = 0; k < parts; k++) {
          const p = add(blk.payments, { id: uid('p'), date: inv.date, invoiceId: inv.id, amount: Math.round(total / parts), method: r.chance(0.01) ? 'Cash' : r.pick(PAY), note: '', customerId: inv.customerId });
          if (r.chance(byCount ? 0.1 : 0.4)) p.bankId = add(blk.bank, { id: uid('bk'), date: p.date, amount: p.amount, desc: `ﾌﾘｺﾐ ${kanaOf(doc.customers.find((c) => c.id === inv.customerId))}`, status: 'matched', invoiceId: inv.id, paymentId: p.id, importedAt: p.date }).id;
        }
      }
    }
    for (let i = 1; i <= howMany('deliveries', back, 35); i++) add(blk.deliveries, salesDoc('d', `N-${ym}-${pad(i, 3)}`, date(), r.pick(doc.customers), { status: r.pick(['prep', 'delivered', 'delivered']) }));
    for (let i = 1; i <= howMany('receipts', back, 8); i++) {
      const c = r.pick(doc.customers);
      add(blk.receipts, { id: uid('r'), no: `R-${ym}-${pad(i, 3)}`, date: date(), payer: c.name, honor: c.honor, amount: r.int(10, 3000) * 100, method: r.pick(PAY), forWhat: '工事代金として', note: '', customerId: c.id });
    }
    for (let i = 0; i < howMany('stockMoves', back, 70); i++) {
      const it = r.pick(doc.items);
      const type = r.pick(['in', 'out', 'out', 'adj']);
      const qty = type === 'in' ? r.int(1, 20) : type === 'out' ? -r.int(1, 8) : r.int(-3, 3);
      // before and after are settled once all moves are in date order
      add(blk.stockMoves, { id: uid('sm'), date: date(), itemId: it.id, name: it.name, unit: it.unit, type, qty, before: 0, after: qty, note: type === 'adj' ? '棚卸' : '', ref: type === 'out' ? `B-${ym}-${pad(r.int(1, 45), 3)}` : type === 'adj' ? '棚卸' : '手動' });
    }
    for (let i = 0; i < howMany('equipment', back, 3); i++) {
      const c = r.pick(doc.customers);
      const maint = [];
      for (let k = r.int(0, 4); k > 0; k--) maint.push({ date: date(), type: r.chance(0.02) ? 'Repair' : r.pick(MAINT), content: '動作確認・清掃・ファームウェア更新', tech: r.pick(SURNAMES), cost: r.int(0, 30) * 1000 });
      add(blk.equipment, { id: uid('e'), code: '', cat: r.pick(EQ_CATS), status: r.pick(['active', 'active', 'active', 'idle', 'repair']), customerId: c.id, site: `${c.name} ${r.pick(['1F', '2F', 'ホール', '駐車場'])}`, name: r.pick(PRODUCT), model: `MD-${r.int(100, 999)}`, serial: `SN${r.int(100000, 999999)}`, qty: r.int(1, 8), install: date(), warranty: r.pick([12, 24, 36]), nextCheck: date(), note: '', maint });
    }
    for (let i = 1; i <= howMany('purchases', back, 6); i++) {
      const sp = r.pick(doc.suppliers);
      const lines = makeLines('pl');
      add(blk.purchases, { id: uid('po'), no: `PO-${ym}-${pad(i, 3)}`, status: r.pick(['ordered', 'received', 'received']), createdAt: date() + 'T01:00:00.000Z', date: date(), due: date(), subject: '資材発注', note: '', supplierId: sp.id, supSnap: { name: sp.name, honor: '御中', person: sp.person, tel: sp.tel, address: sp.address }, terms: '支払条件：月末締め翌月末払い', person: '白石 奏', lines, totals: totalsOf(lines, date()), stockApplied: true, receivedDate: date() });
    }
    for (let i = 0; i < howMany('vouchers', back, 4); i++) {
      const amt = r.int(1, 500) * 100;
      add(blk.journal, { id: uid('j'), date: date(), voucher: '', source: 'manual', memo: r.pick(['事務用品購入', '通信費', '交通費精算', '外注費支払']), lines: [{ name: r.pick(['消耗品費', '通信費', '旅費交通費', '外注費']), dr: amt, cr: 0, tax: '対象外' }, { name: '普通預金', dr: 0, cr: amt, tax: '対象外' }], createdAt: date() });
    }
    for (let i = 0; i < howMany('auditLog', back, 180); i++) {
      const kind = r.pick(AUDIT_KINDS);
      add(blk.auditLog, { id: uid('al'), at: date() + `T0${r.int(0, 9)}:${pad(r.int(0, 59))}:${pad(r.int(0, 59))}.${pad(r.int(0, 999), 3)}Z`, user: r.pick(users), kind, msg: kind === 'login' ? 'ログイン（白石／一般）' : `請求書 B-${ym}-${pad(r.int(1, 45), 3)} を${kind === 'delete' ? '削除' : '更新'}` });
    }
    // Statement rows not yet matched: some pay an open invoice exactly, some not.
    for (let i = 0; i < (C.bankPending != null ? share(C.bankPending, back) : back === 0 ? per(20) : 0); i++) {
      const open = blk.invoices.filter((v) => !blk.payments.some((p) => p.invoiceId === v.id));
      const inv = open.length && r.chance(0.6) ? r.pick(open) : null;
      const c = inv ? doc.customers.find((x) => x.id === inv.customerId) : r.pick(doc.customers);
      add(blk.bank, { id: uid('bk'), date: date(), amount: inv && inv.totals ? inv.totals.total : r.int(10, 5000) * 100, desc: `ﾌﾘｺﾐ ${kanaOf(c)}`, status: 'pending', invoiceId: '', paymentId: '', importedAt: iso(T) });
    }
    for (const k of Object.keys(blk)) blk[k].sort((a, b) => String(a.date || a.at).localeCompare(String(b.date || b.at)));
    blocks.push(blk);
  }
  blocks.reverse();
  let eq = 0;
  let jv = 0;
  for (const blk of blocks) {
    for (const k of Object.keys(blk)) for (const rec of blk[k]) doc[k].push(rec);
  }
  for (const e of doc.equipment) e.code = 'EQ-' + pad(++eq, 3);
  // Each item's stock is where its moves lead; a stock-out never takes more than is there.
  const onHand = new Map();
  for (const m of doc.stockMoves) {
    const before = onHand.get(m.itemId) || 0;
    if (m.type === 'out' && before + m.qty < 0) { m.type = 'in'; m.qty = -m.qty; m.ref = '手動'; }
    if (m.type === 'adj' && before + m.qty < 0) m.qty = -before;
    m.before = before;
    m.after = before + m.qty;
    onHand.set(m.itemId, m.after);
  }
  for (const it of doc.items) it.stock = onHand.get(it.id) || 0;
  for (const j of doc.journal) j.voucher = 'J' + pad(++jv, 3);
  // Remembered prices of the most used items, as the editor leaves them.
  for (let i = 0; i < Math.min(doc.items.length, 30); i++) {
    for (let k = 0; k < 5; k++) doc.items[i].prices[r.pick(doc.customers).id] = r.int(5, 900) * 100;
  }
  return doc;
}

export function generateText(opts) {
  return JSON.stringify(generateDocument(opts));
}

const isMain = process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href;
if (isMain) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf('--' + name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
  };
  const mb = Number(opt('mb', '1'));
  const seed = Number(opt('seed', '1'));
  const todayText = opt('today', '');
  const out = opt('out', '');
  const preset = opt('preset', '');
  const counts = Object.assign({}, PRESETS[preset]);
  // --stock-moves, --bank-pending, ... name the counts in COUNT_KEYS
  for (const k of COUNT_KEYS) {
    const v = opt(k.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase()), '');
    if (v !== '') counts[k] = Number(v);
  }
  const badCount = Object.values(counts).some((n) => !Number.isInteger(n) || n < 0);
  if (!(mb > 0) || !Number.isInteger(seed) || (preset && !PRESETS[preset]) || badCount) {
    console.error('usage: node bench/gen-data.mjs [--mb MiB | --preset ten-years] [--months N --customers N --items N --quotes N --invoices N'
      + ' --deliveries N --receipts N --stock-moves N --vouchers N --equipment N --purchases N --audit-log N --bank-pending N]'
      + ' [--seed N] [--today YYYY-MM-DD] [--out FILE] > doc.json');
    process.exit(2);
  }
  let today = new Date();
  if (todayText) {
    const [y, m, d] = todayText.split('-').map(Number);
    today = new Date(y, m - 1, d, 12);
  }
  const text = generateText({ mb, seed, today, counts });
  if (out) writeFileSync(out, text);
  else process.stdout.write(text);
}
