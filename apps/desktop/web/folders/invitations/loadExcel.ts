type ExcelModule = typeof import('exceljs')

/** The spreadsheet library, loaded only when a spreadsheet is read or written. */
export async function loadExcel(): Promise<ExcelModule> {
  const loaded = await import('exceljs')
  // A CommonJS package: bundlers may hand its exports over as the default export.
  return (loaded as unknown as { default?: ExcelModule }).default ?? loaded
}
