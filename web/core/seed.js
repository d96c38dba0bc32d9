// The sample document a new installation starts with (seedData). Every date
// is placed relative to today, read once. The customers, documents and equipment are
// fictitious samples; the sample documents use the fixed letters Q, N, B and R.

const SEED_STAFF = '白石 奏';

function seedCustomers(at) {
  return [
    {
      id: 'c1', code: 'C-001', name: '株式会社ミナトエンタテインメント', honor: '御中', person: '高橋 健一',
      zip: '108-0098', address: '東京都港区海岸九丁目1番1号', tel: '03-0000-1101', email: '',
      terms: '請求書発行後30日以内', note: 'カラオケ店舗を3店舗運営', created: at(-80),
    },
    {
      id: 'c2', code: 'C-002', name: '居酒屋 はなみずき 本店', honor: '御中', person: '中村 愛',
      zip: '160-0099', address: '東京都新宿区歌舞伎町九丁目2番3号 はなみずきビル1F', tel: '03-0000-2202',
      email: '', terms: '月末締め翌月末払い', note: 'タブレット注文システムを導入', created: at(-45),
    },
    {
      id: 'c3', code: 'C-003', name: '有限会社ひかり興産', honor: '御中', person: '山本 剛',
      zip: '330-0099', address: '埼玉県さいたま市大宮区桜木町九丁目4番5号', tel: '048-000-3303', email: '',
      terms: '請求書発行後30日以内', note: '本社ビルの看板・防犯設備', created: at(-20),
    },
  ];
}

function seedItems() {
  const items = BASE_ITEMS.map((row, i) => catalogueItem('it' + (i + 1), 'P-' + pad(i + 1, 3), row));
  EXTRA_ITEMS.forEach((row, i) => items.push(catalogueItem('x' + (i + 1), 'P-' + pad(items.length + 1, 3), row)));
  return items;
}

/** A sample document line copying the item whose name begins with the text. */
function seedLine(items, nameStart, qty) {
  const it = items.find((x) => x.name.startsWith(nameStart));
  if (!it) throw new Error('seed: no item ' + nameStart);
  return {
    id: uid('ln'), itemId: it.id, name: it.name, spec: it.spec, cat: it.cat,
    qty, unit: it.unit, price: it.price, rate: it.rate,
  };
}

function seedEquipment(at) {
  const eq = (n, customerId, cat, site, name, model, serial, qty, install, warranty, nextCheck, status, maint) => ({
    id: 'e' + n, code: 'EQ-' + pad(n, 3), cat, status, customerId, site, name, model, serial, qty,
    install: at(install), warranty, nextCheck: at(nextCheck), note: '', maint,
  });
  return [
    eq(1, 'c1', 'カラオケ機器', '1号店 KTVルームA', '業務用カラオケ端末', 'KX-9000', 'KX9-00121', 1, -420, 12, 12, 'active',
      [{ date: at(-60), type: '定期点検', content: '動作確認・内部清掃', tech: SEED_STAFF, cost: 0 }]),
    eq(2, 'c1', 'LEDスクリーン', '1号店 エントランス', 'LEDスクリーン P2.5 屋内', 'LP25-IN', 'LP25-20811', 1, -300, 24, 45, 'active', []),
    eq(3, 'c2', '点餐システム端末', '本店 ホール', 'タブレット注文端末', 'OT-10', 'OT10-5521', 6, -55, 12, 7, 'active', []),
    eq(4, 'c3', '監視カメラ', '本社 駐車場', '監視カメラ（ドーム型）', 'DC-400', 'DC4-7781', 4, -12, 12, 30, 'active', []),
    eq(5, 'c3', '看板・マーキー', '本社 正面', '内照式電飾看板', 'SG-1809', 'SG18-0042', 1, -500, 12, 0, 'repair',
      [{ date: at(-5), type: '故障修理', content: 'LEDモジュール不点灯の調査・部品手配', tech: SEED_STAFF, cost: 15000 }]),
  ];
}

/** A new sample document. */
function seedData() {
  const T = today();
  const at = (/** @type {number} */ n) => addDays(T, n);
  const ym = T.slice(0, 7).replace('-', '');
  const customers = seedCustomers(at);
  const items = seedItems();
  const snap = (/** @type {string} */ id) => Object.assign({}, customers.find((c) => c.id === id));
  const doc = (/** @type {Record<string, any>} */ f) => Object.assign({
    subject: '', person: SEED_STAFF, terms: '', note: '', custSnap: snap(f.customerId),
  }, f);

  const quotes = [
    doc({
      id: 'q1', no: 'Q-' + ym + '-001', date: at(-6), due: at(24), customerId: 'c1', status: 'won',
      subject: 'KTVルーム新装工事（1ルーム）',
      lines: [
        seedLine(items, 'KTVルーム内装設計', 1), seedLine(items, '防音内装工事', 1),
        seedLine(items, 'カラオケ音響セット', 1), seedLine(items, 'ワイヤレスマイク（2本組）', 2),
        seedLine(items, 'LEDダウンライト', 8), seedLine(items, '専門技術者 日当', 2),
      ],
      terms: '納期：ご契約後 約30日\n支払条件：請求書発行後30日以内\n有効期限：見積日より30日\n納品場所：貴社指定現場',
      note: '現地調査の結果により数量が変わる場合があります。',
    }),
    doc({
      id: 'q2', no: 'Q-' + ym + '-002', date: at(-2), due: at(28), customerId: 'c2', status: 'sent',
      subject: 'タブレット注文システム導入',
      lines: [
        seedLine(items, 'タブレット注文端末', 6), seedLine(items, '注文システム初期設定', 1),
        seedLine(items, 'キッチンプリンター', 1), seedLine(items, '無線LANアクセスポイント', 1),
      ],
      terms: '納期：ご契約後 約14日\n支払条件：月末締め翌月末払い\n有効期限：見積日より30日',
    }),
  ];
  const cameraLines = [
    seedLine(items, '監視カメラ（ドーム型）', 4), seedLine(items, 'ネットワークレコーダー', 1),
    seedLine(items, 'カメラ設置・配線工事', 4), seedLine(items, 'LAN配線（1箇所）', 2),
  ];
  const deliveries = [doc({
    id: 'd1', no: 'N-' + ym + '-001', date: at(-3), due: at(-3), customerId: 'c3', status: 'delivered',
    subject: '防犯カメラ設置工事', lines: cameraLines,
    terms: '納品場所：貴社指定現場\n受領確認：本書にご署名・押印をお願いいたします。',
  })];
  const invoiceDue = at(27);
  const invoices = [doc({
    id: 'i1', no: 'B-' + ym + '-001', date: at(-3), due: invoiceDue, customerId: 'c3', status: 'unpaid',
    subject: '防犯カメラ設置工事', lines: JSON.parse(JSON.stringify(cameraLines)), fromDelivery: 'd1',
    terms: '支払期限：' + djp(invoiceDue) + '\n振込手数料は貴社負担でお願いいたします。',
  })];
  const receipts = [{
    id: 'r1', no: 'R-' + ym + '-001', date: at(-1), payer: customers[1].name, honor: '御中', amount: 140800,
    method: '現金', forWhat: 'タブレット注文端末 設置費として', note: '', customerId: 'c2',
  }];
  const payments = [{
    id: 'p1', date: at(-1), invoiceId: '', amount: 140800, method: '現金', note: '', customerId: 'c2', receiptId: 'r1',
  }];

  const company = defaultCompany();
  return {
    v: 1,
    company,
    meta: {},
    customers,
    items,
    quotes,
    invoices,
    deliveries,
    receipts,
    equipment: seedEquipment(at),
    payments,
    cats: { item: DEFAULT_ITEM_CATS.slice(), equip: DEFAULT_EQUIP_CATS.slice(), unit: DEFAULT_UNITS.slice() },
    chart: defaultChartCopy(),
  };
}
