// Texts of the logo and seal placement editors. Rows: [ja, zh, en, ko, vi].

i18nRows([
  ['ロゴ・社印・担当印の位置（ドラッグで調整）', '标志・公司印章・负责人印章的位置（拖动调整）', 'Position of logo, company seal and staff seal (drag to adjust)',
    '로고·회사 인감·담당 도장 위치(드래그로 조정)', 'Vị trí logo, con dấu công ty và con dấu người phụ trách (kéo để chỉnh)'],
  ['領収書（A5・148×210mm）のロゴ・社印・担当印の位置', '收据（A5・148×210mm）的标志・公司印章・负责人印章位置', 'Position of logo and seals on the receipt (A5, 148 × 210 mm)',
    '영수증(A5·148×210mm)의 로고·회사 인감·담당 도장 위치', 'Vị trí logo và con dấu trên biên nhận (A5, 148×210mm)'],
  ['ロゴ', '标志', 'Logo', '로고', 'Logo'],
  ['社印', '公司印章', 'Company seal', '회사 인감', 'Con dấu công ty'],
  ['担当印', '负责人印章', 'Staff seal', '담당 도장', 'Con dấu người phụ trách'],
  ['サイズ', '尺寸', 'Size', '크기', 'Cỡ'],
  ['リセット', '重置', 'Reset', '초기화', 'Đặt lại'],
  ['上の白い紙プレビューで、ロゴ・社印・担当印をそのままドラッグして位置を決めてください。X＝左右、Y＝上下（mm）、サイズは mm（ロゴのサイズ 0 は自動）。決めたら下の「設定を保存」を押します。A4帳票（見積・請求・納品・発注）に反映されます。',
    '请在上方的白纸预览中直接拖动标志、公司印章和负责人印章来确定位置。X＝左右，Y＝上下（mm），尺寸单位为 mm（标志尺寸为 0 时自动）。确定后请按下方的"保存设置"。将应用于A4单据（报价・请求・交货・采购）。',
    'Drag the logo, the company seal and the staff seal on the white paper preview above to place them. X = left/right, Y = up/down (mm), size in mm (a logo size of 0 means automatic). Then press "Save settings" below. Applies to A4 documents (quotations, invoices, delivery notes, purchase orders).',
    '위의 흰 종이 미리보기에서 로고·회사 인감·담당 도장을 그대로 드래그해 위치를 정하세요. X＝좌우, Y＝상하(mm), 크기는 mm(로고 크기 0은 자동). 정한 뒤 아래 "설정 저장"을 누르세요. A4 서식(견적·청구·납품·발주)에 반영됩니다.',
    'Kéo logo, con dấu công ty và con dấu người phụ trách trên bản xem trước giấy trắng ở trên để đặt vị trí. X = trái/phải, Y = lên/xuống (mm), cỡ tính bằng mm (cỡ logo 0 là tự động). Xong thì bấm "Lưu cài đặt" bên dưới. Áp dụng cho chứng từ A4 (báo giá, hóa đơn, phiếu giao hàng, đơn đặt hàng).'],
  ['領収書プレビュー上でも同じようにドラッグできます。ここで決めた位置は、領収書（A5）の印刷・PDFに反映されます。80mmレシートは従来どおり固定です。',
    '在收据预览上也可以同样拖动。这里确定的位置将应用于收据（A5）的打印和PDF。80mm小票仍为固定位置。',
    'You can drag on the receipt preview in the same way. The positions set here apply to printed and PDF receipts (A5). The 80 mm slip keeps its fixed layout.',
    '영수증 미리보기에서도 똑같이 드래그할 수 있습니다. 여기서 정한 위치는 영수증(A5) 인쇄·PDF에 반영됩니다. 80mm 영수증은 기존대로 고정입니다.',
    'Trên bản xem trước biên nhận cũng kéo được như vậy. Vị trí đặt ở đây áp dụng cho bản in và PDF biên nhận (A5). Phiếu 80mm vẫn cố định như cũ.'],
]);
