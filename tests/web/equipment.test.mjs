// Equipment register: warranty end and its states, the list's filters and marks,
// the form's required customer, and maintenance entries removed by their own id.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { loadPage, plain } from './load.mjs';

const page = loadPage({ now: '2026-04-15' });
const f = (name) => page.run(name);
let toasts = [];
page.set('toast', (msg, type) => toasts.push([msg, type]));
page.set('save', () => true);
page.set('render', () => {});
page.set('closeModal', () => {});
page.set('applyLangScope', () => {});
let modal = '';
page.set('showModal', (html) => { modal = html; return {}; });
page.set('confirmModal', (title, msg, op) => op());

const form = (obj) => ({ get: (k) => (k in obj ? obj[k] : null) });

function fixture() {
  return {
    company: { noPrefix: { equip: 'EQ' }, rep: '山田' },
    customers: [{ id: 'c1', code: 'C-001', name: '青空カラオケ' }, { id: 'c2', code: 'C-002', name: '星の湯' }],
    cats: { equip: ['LEDスクリーン', 'カメラ'] },
    equipment: [
      { id: 'e1', code: 'EQ-002', cat: 'カメラ', status: 'active', customerId: 'c2', name: '防犯カメラ', install: '2024-01-31', warranty: 1,
        nextCheck: '2026-04-15', maint: [] },
      { id: 'e2', code: 'EQ-001', cat: 'LEDスクリーン', status: 'removed', customerId: 'gone', name: '屋内LED', install: '', warranty: 12,
        nextCheck: '2026-04-16', maint: [] },
    ],
  };
}

beforeEach(() => {
  page.set('S', fixture());
  page.set('FILTERS', {});
  toasts = [];
  modal = '';
});

describe('warranty and inspection', () => {
  test('warranty end and expiry, inspection due on the day itself', () => {
    const cases = [
      // [install, warranty, end, expired on 2026-04-15]
      ['2024-01-31', 1, '2024-02-29', true],
      ['', 12, '', false],
      ['2026-04-15', 0, '2026-04-15', false],
      ['2026-04-14', 0, '2026-04-14', true],
      ['2025-04-15', undefined, '2025-04-15', true],
      ['2025-05-31', '12', '2026-05-31', false],
    ];
    for (const [install, warranty, end, expired] of cases) {
      const e = { install, warranty };
      assert.equal(f('warrantyEnd')(e), end, `${install} +${warranty}`);
      assert.equal(f('eqWarrantyExpired')(e, '2026-04-15'), expired, `${install} +${warranty}`);
    }
    assert.equal(f('eqCheckDue')({ nextCheck: '2026-04-15' }, '2026-04-15'), true);
    assert.equal(f('eqCheckDue')({ nextCheck: '2026-04-16' }, '2026-04-15'), false);
    assert.equal(f('eqCheckDue')({ nextCheck: '' }, '2026-04-15'), false);
  });

  test('the list sorts by code, marks expiry and due checks, and shows "—" for a lost customer', () => {
    const html = f('equipmentListHTML')();
    assert.ok(html.indexOf('EQ-001') < html.indexOf('EQ-002'));
    assert.match(html, /保証 2024\/02\/29（切れ）/);
    assert.match(html, /b-red">2026\/04\/15/);
    assert.match(html, /b-gray">2026\/04\/16/);
    assert.match(html, /保証 —</);
    assert.match(html, /<div class="strong">—<\/div>/);
    assert.match(f('viewEquipment')(), /（1台稼働）/);
  });

  test('filters: status, category, and search over the customer name', () => {
    const cases = [
      [{ status: 'removed' }, ['e2']],
      [{ cat: 'カメラ' }, ['e1']],
      [{ q: '星の湯' }, ['e1']],
      [{ q: 'eq-001' }, ['e2']],
      [{ status: 'repair' }, []],
    ];
    for (const [flt, ids] of cases) {
      page.set('FILTERS', { equipment: flt });
      assert.deepEqual(plain(f('filteredEquipment')().map((e) => e.id)), ids, JSON.stringify(flt));
    }
  });
});

describe('the equipment form', () => {
  test('a new record starts on no customer and is refused without one', () => {
    const html = f('equipmentFormHTML')(null);
    assert.match(html, /<option value="" selected>/);
    assert.doesNotMatch(html, /value="c1" selected/);
    assert.match(html, /name="code" value="EQ-003"/);
    assert.match(html, /name="warranty" value="12"/);
    for (const customerId of ['', 'nobody']) {
      f('saveEquipForm')(null, form({ name: 'LED', customerId }));
      assert.deepEqual(toasts.pop(), ['得意先を選択してください', 'err']);
    }
    f('saveEquipForm')(null, form({ name: ' ', customerId: 'c1' }));
    assert.deepEqual(toasts.pop(), ['設備名を入力してください', 'err']);
    assert.equal(f('S').equipment.length, 2);
  });

  test('saving: quantity at least 1, warranty 0 kept, new category remembered', () => {
    f('saveEquipForm')(null, form({ name: ' 新LED ', customerId: 'c1', qty: '0', warranty: '0', cat: 'サイネージ', status: 'x', install: '2026-01-01' }));
    const e = plain(f('S').equipment.at(-1));
    assert.deepEqual([e.name, e.qty, e.warranty, e.status, e.customerId, e.maint], ['新LED', 1, 0, 'active', 'c1', []]);
    assert.ok(f('S').cats.equip.includes('サイネージ'));
    assert.deepEqual(toasts.pop(), ['設備を登録しました', 'ok']);
    assert.match(f('equipmentFormHTML')(f('S').equipment.at(-1)), /name="warranty" value="0"/);
  });
});

describe('maintenance entries', () => {
  test('an emptied next-inspection field keeps the old date; a filled one replaces it', () => {
    const e = f('S').equipment[0];
    f('saveMaintForm')(e, form({ content: '清掃', nextCheck: '', cost: '1,000' }));
    assert.equal(e.nextCheck, '2026-04-15');
    f('saveMaintForm')(e, form({ content: '交換', nextCheck: '2026-10-01' }));
    assert.equal(e.nextCheck, '2026-10-01');
    f('saveMaintForm')(e, form({ content: ' ' }));
    assert.deepEqual(toasts.pop(), ['内容を入力してください', 'err']);
    assert.equal(e.maint.length, 2);
    assert.equal(f('eqMaintCost')(e), 1000);
    assert.notEqual(e.maint[0].id, e.maint[1].id);
  });

  test('the entry shown second is the one removed, even when another device removed one first', () => {
    const e = f('S').equipment[0];
    e.maint = [
      { id: 'm1', date: '2025-01-01', type: '定期点検', content: '古い' },
      { id: 'm2', date: '2026-03-01', type: '定期点検', content: '新しい' },
      { id: 'm3', date: '2025-06-01', type: '故障修理', content: '中間' },
    ];
    f('openEquipDetail')('e1');
    const keys = [...modal.matchAll(/data-act="delMaint" data-id="([^"]+)"/g)].map((m) => m[1]);
    assert.deepEqual(keys, ['e1|m2', 'e1|m3', 'e1|m1']);
    // The other device's deletion of the first stored entry arrives before ours.
    e.maint.splice(0, 1);
    f('delMaint')(keys[1]);
    assert.deepEqual(plain(e.maint.map((m) => m.content)), ['新しい']);
    f('delMaint')('e1|m3');
    assert.equal(e.maint.length, 1, 'an entry already gone removes nothing');
  });

  test('older entries without id get the same ids on every device, identical ones told apart', () => {
    const old = () => ({ id: 'e9', maint: [{ date: '2025-01-01', content: 'A' }, { date: '2025-01-01', content: 'A' }, { id: 'x', content: 'B' }] });
    const a = old();
    const b = old();
    f('eqMaintIds')(a);
    f('eqMaintIds')(b);
    assert.deepEqual(plain(a), plain(b));
    assert.notEqual(a.maint[0].id, a.maint[1].id);
    assert.equal(a.maint[2].id, 'x');
    const d = f('migrate')({ equipment: [old()] });
    assert.ok(d.equipment[0].maint.every((m) => m.id));
  });
});
