import { cleanFileName } from './saveBlob'

describe('cleanFileName', () => {
  it.each([
    ['QV_BulkInvite_Template.xlsx', 'QV_BulkInvite_Template.xlsx'],
    ['../../etc/passwd', 'passwd'],
    ['C:\\Users\\ada\\notes.docx', 'notes.docx'],
    ['what: "this"? <x>|*.pdf', 'what_ _this__ _x___.pdf'],
    ['tab\there.txt', 'tab_here.txt'],
    ['..', 'download'],
    ['folder/', 'download'],
  ])('%s → %s', (name, cleaned) => {
    expect(cleanFileName(name)).toBe(cleaned)
  })
})
