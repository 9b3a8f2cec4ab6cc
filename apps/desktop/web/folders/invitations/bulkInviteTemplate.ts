import { saveBlob } from '../../core/host'
import { bulkInviteColumns } from './bulkInviteFile'
import { loadExcel } from './loadExcel'

export const bulkInviteTemplateName = 'QV_BulkInvite_Template.xlsx'
export const xlsxMimeType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'

/** The template's bytes: one sheet "Students" holding only the three headers. */
export async function buildBulkInviteTemplate(): Promise<Blob> {
  const excel = await loadExcel()
  const workbook = new excel.Workbook()
  const sheet = workbook.addWorksheet('Students')
  sheet.columns = [
    { header: bulkInviteColumns.firstName, width: 16 },
    { header: bulkInviteColumns.lastName, width: 16 },
    { header: bulkInviteColumns.email, width: 28 },
  ]
  const bytes = await workbook.xlsx.writeBuffer()
  return new Blob([bytes], { type: xlsxMimeType })
}

/** Builds the template and saves it (the save dialog on the desktop, a download in a browser). */
export async function downloadBulkInviteTemplate(): Promise<void> {
  await saveBlob(await buildBulkInviteTemplate(), bulkInviteTemplateName)
}
