// The settings form's checks and normalisation, the daily snapshots in this browser's
// storage, and the audit screen's filter.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

/** A local storage with a character budget, like a browser's. */
function fakeStorage(budget) {
  const m = new Map();
  const used = () => [...m].reduce((n, [k, v]) => n + k.length + v.length, 0);
  return {
    budget,
    get length() { return m.size; },
    key: (i) => [...m.keys()][i] ?? null,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem(k, v) {
      const old = m.has(k) ? k.length + m.get(k).length : 0;
      if (used() - old + k.length + String(v).length > this.budget) throw new Error('QuotaExceededError');
      m.set(k, String(v));
    },
    removeItem(k) { m.delete(k); },
    clear() { m.clear(); },
  };
}

const storage = fakeStorage(5_000_000);
const toasts = [];
const page = loadPage({ now: '2026-04-15', globals: { localStorage: storage, confirm: () => true } });
page.set('toast', (msg, type) => toasts.push([type, msg]));
page.set('render', () => {});
const f = (name) => page.run(name);

const COMPANY = {
  name: 'ORBELA株式会社', address: '東京都港区', email: '', regNo: '', zip: '', bankAccount: '',
};

/** A form whose fields hold the given values (the check box `seal` by its checked state). */
function form(values) {
  const fields = { ...COMPANY, rounding: 'floor', quoteDays: '30', dueDays: '30', bankType: '普通', catsItem: 'A', catsEquip: 'B', catsUnit: '個', ...values };
  return {
    elements: {
      namedItem: (name) => (name === 'seal' ? { checked: !!fields.seal } : name in fields ? { value: fields[name] } : null),
    },
  };
}

function freshDoc() {
  page.set('S', f('migrate')({ company: { name: 'ORBELA株式会社', address: '東京都' }, meta: {} }));
}

describe('saving the settings form', () => {
  beforeEach(() => {
    toasts.length = 0;
    storage.clear();
    freshDoc();
  });

  const refused = [
    ['no name', { name: '  ' }, '会社名を入力してください'],
    ['no address', { address: '' }, '住所を入力してください'],
    ['e-mail without a dot after the at sign', { email: 'info@orbela' }, 'メールアドレスの形式が正しくありません'],
    ['registration number with a lower-case t', { regNo: 't1234567890123' }, 'インボイス登録番号は'],
    ['registration number of 12 digits', { regNo: 'T123456789012' }, 'インボイス登録番号は'],
    ['postal code of 6 digits', { zip: '108-009' }, '郵便番号は7桁'],
    ['account number with letters', { bankAccount: '12a456' }, '口座番号は数字4〜9桁'],
    ['account number of 10 digits', { bankAccount: '1234567890' }, '口座番号は数字4〜9桁'],
  ];
  for (const [what, values, msg] of refused) {
    test('refuses ' + what + ' and keeps the stored profile', () => {
      const before = JSON.stringify(f('S').company);
      assert.equal(f('saveSettings')(form(values)), false);
      assert.equal(JSON.stringify(f('S').company), before);
      assert.equal(toasts.at(-1)[0], 'err');
      assert.ok(toasts.at(-1)[1].startsWith(msg), toasts.at(-1)[1]);
    });
  }

  test('normalises full-width input and stores the cleaned values', () => {
    const ok = f('saveSettings')(form({
      zip: '１０８－００９９', regNo: 'Ｔ７００００１２０５０００２', bankAccount: '０００４５１０', email: 'info＠orbela．example',
      quoteDays: '１５', dueDays: '400', seal: true, rounding: 'bogus', bankType: '外貨',
      pfxQuote: 'q-2026 x', pfxInvoice: '＊＊', catsItem: '照明\n\n 照明 \n空調\n', catsEquip: '  \n', catsUnit: '台\n個\n台',
    }));
    assert.equal(ok, true);
    const c = plain(f('S').company);
    assert.equal(c.zip, '108-0099');
    assert.equal(c.regNo, 'T7000012050002');
    assert.equal(c.bankAccount, '0004510');
    assert.equal(c.email, 'info@orbela.example');
    assert.deepEqual([c.quoteDays, c.dueDays, c.seal, c.rounding, c.bankType], [15, 30, true, 'floor', '普通']);
    assert.equal(c.noPrefix.quote, 'Q-2026X');
    assert.equal(c.noPrefix.invoice, 'B');
    const cats = plain(f('S').cats);
    assert.deepEqual(cats.item, ['照明', '空調']);
    assert.deepEqual(cats.equip, plain(f('DEFAULT_EQUIP_CATS')));
    assert.deepEqual(cats.unit, ['台', '個']);
    assert.equal(f('S').auditLog.at(-1).kind, 'settings');
  });

  test('the registration number check digit: a wrong one asks before saving', () => {
    assert.equal(f('regNoCheckOk')('T7000012050002'), true);
    assert.equal(f('regNoCheckOk')('T1000012050002'), false);
    page.set('confirm', () => false);
    try {
      assert.equal(f('saveSettings')(form({ regNo: 'T1000012050002' })), false);
      assert.notEqual(f('S').company.regNo, 'T1000012050002');
    } finally {
      page.set('confirm', () => true);
    }
  });

  test('a failed save keeps back the audit entry and the success toast', () => {
    const save = f('save');
    page.set('save', () => false);
    try {
      const entries = f('S').auditLog.length;
      assert.equal(f('saveSettings')(form({ name: '新社名' })), false);
      assert.equal(f('S').auditLog.length, entries);
      assert.ok(!toasts.some(([, m]) => m === '設定を保存しました'));
    } finally {
      page.set('save', save);
    }
  });
});

describe('daily snapshots', () => {
  beforeEach(() => {
    storage.clear();
    storage.budget = 5_000_000;
    freshDoc();
  });

  test('one snapshot a day holding the first save, seven days kept', () => {
    for (let day = 1; day <= 8; day++) {
      page.setNow(`2026-04-0${day}`);
      f('S').company.name = 'day ' + day;
      f('autoSnapshot')();
      f('S').company.name = 'later ' + day;
      f('autoSnapshot')();
    }
    const keys = plain(f('snapKeys')());
    assert.equal(keys.length, 7);
    assert.equal(keys[0], 'orbela_auto_20260408');
    assert.equal(keys.at(-1), 'orbela_auto_20260402');
    assert.equal(JSON.parse(storage.getItem('orbela_auto_20260405')).company.name, 'day 5');
  });

  test('a document over the size limit gets no snapshot', () => {
    f('S').company.note = 'x'.repeat(2_600_001);
    f('autoSnapshot')();
    assert.equal(f('snapKeys')().length, 0);
  });

  test('snapshots give way so that the document keeps room to grow', () => {
    page.setNow('2026-04-01');
    const text = JSON.stringify(f('S'));
    // Room for the document and about two copies beside it.
    storage.budget = Math.round(text.length * 3.6);
    storage.setItem('orbela_biz_suite_v1', text);
    for (let day = 1; day <= 6; day++) {
      page.setNow(`2026-04-0${day}`);
      f('autoSnapshot')();
    }
    const keys = plain(f('snapKeys')());
    assert.equal(keys.length, 2, keys.join());
    assert.equal(keys[0], 'orbela_auto_20260406');
    // The document itself can still be written again, a little larger.
    f('S').company.memo = 'y'.repeat(Math.round(text.length / 4));
    storage.setItem('orbela_biz_suite_v1', JSON.stringify(f('S')));
  });

  test('restoring refuses a snapshot without a company', () => {
    toasts.length = 0;
    storage.setItem('orbela_auto_20260401', '{"items":[]}');
    const before = f('S');
    f('restoreSnap')('orbela_auto_20260401');
    assert.equal(f('S'), before);
    assert.deepEqual(toasts.at(-1), ['err', '復元できませんでした']);
  });
});

describe('audit filter', () => {
  test('search over user, text and kind label combines with the kind filter', () => {
    freshDoc();
    f('S').auditLog = [
      { at: '2026-04-01T09:05:00', user: 'admin', kind: 'login', msg: 'ログイン（admin／管理者）' },
      { at: '2026-04-02T10:00:00', user: 'admin', kind: 'settings', msg: '設定を変更' },
      { at: '2026-04-03T11:00:00', user: '田中', kind: 'settings', msg: '設定を変更' },
      { at: '2026-04-04T12:00:00', user: '田中', kind: 'odd', msg: 'x' },
    ];
    const run = (q, kind) => {
      page.set('FILTERS', { audit: { q, kind } });
      return plain(f('filteredAudit')()).map((e) => e.at.slice(8, 10));
    };
    assert.deepEqual(run('admin', 'all'), ['02', '01']);
    assert.deepEqual(run('admin', 'settings'), ['02']);
    assert.deepEqual(run('設定', 'all'), ['03', '02']);
    assert.deepEqual(run('記録', 'all'), ['04']);
    assert.equal(f('auditWhen')({ at: '2026-04-01T09:05:00' }), '2026/04/01 09:05');
    assert.equal(f('auditWhen')({ at: 'yesterday' }), 'yesterday');
  });
});

describe('audit chain', () => {
  const log = (n) => { for (let i = 0; i < n; i++) f('logAct')('update', '更新 ' + i); };
  const state = () => plain(f('auditChainState')());

  beforeEach(() => {
    freshDoc();
    f('S').auditLog = [];
  });

  test('an edited entry and a removed entry are told apart; an untouched log is intact', () => {
    log(5);
    assert.equal(state().intact, true);
    const copy = JSON.parse(JSON.stringify(f('S').auditLog));
    f('S').auditLog[1].msg = '書き換え';
    assert.deepEqual([state().edited, state().removed, state().intact], [1, 0, false]);
    page.set('__copy', copy);
    f('S').auditLog = f('__copy').filter((e, i) => i !== 2);
    assert.deepEqual([state().edited, state().removed], [0, 1]);
  });

  test('entries of two devices chained off the same predecessor are no fault', () => {
    log(2);
    const fork = JSON.parse(JSON.stringify(f('S').auditLog.at(-1)));
    fork.id = 'other-device';
    fork.hash = f('auditHash')(fork);
    log(1);
    f('S').auditLog.push(fork);
    assert.equal(state().intact, true);
  });

  test('folding the oldest entries at the cap keeps the chain verifiable', () => {
    log(5003);
    assert.equal(f('S').auditLog.length, 5000);
    assert.equal(state().intact, true);
    f('S').auditLog.splice(10, 1);
    assert.equal(state().removed, 1);
  });
});
