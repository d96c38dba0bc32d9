// The reports screen's exports: their rows follow the period chosen on that screen.

Object.assign(CSV_EXPORTS, {
  reportCust: () => {
    const p = reportPeriod();
    const rows = [['期間', `${p.from}〜${p.to}`], ['得意先', '件数', '請求額', '入金済', '未入金']];
    for (const r of reportCustomerRows(p)) rows.push([r.name, r.count, r.total, r.paid, Math.max(0, r.total - r.paid)]);
    return { name: `得意先別売上_${month6(p.from)}-${month6(p.to)}.csv`, rows };
  },
  reportRecon: () => {
    const p = reportPeriod();
    const rows = [['入金対賬表', `${p.from}〜${p.to}`], ['請求番号', '発行日', '支払期限', '得意先', '請求額', '入金済', '残額', '状態']];
    for (const r of reportReconRows(p)) {
      rows.push([r.inv.no, r.inv.date, r.inv.due, r.name, r.total, r.paid, r.rest, I_STATUS[invoiceStatus(r.inv, r.paid)].label]);
    }
    return { name: `入金対賬_${month6(p.from)}-${month6(p.to)}.csv`, rows };
  },
});
