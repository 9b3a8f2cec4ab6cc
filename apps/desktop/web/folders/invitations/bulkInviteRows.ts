import { isValidEmail } from '../../ui'

export type BulkInviteRowError = 'firstNameMissing' | 'lastNameMissing' | 'invalidEmail' | 'duplicateEmail'

export interface BulkInviteRow {
  /** Position among the non-blank data rows, plus 2 (the first row under the header is 2). */
  rowIndex: number
  firstName: string
  lastName: string
  email: string
  errors: BulkInviteRowError[]
}

export type BulkInviteCandidate = Omit<BulkInviteRow, 'errors'>

export const maxBulkInviteRows = 15

/** Checks every row in file order; the first row with a valid address claims it. */
export function validateBulkInviteRows(rows: readonly BulkInviteCandidate[]): BulkInviteRow[] {
  const claimed = new Set<string>()
  return rows.map((row) => {
    const errors: BulkInviteRowError[] = []
    if (row.firstName === '') errors.push('firstNameMissing')
    if (row.lastName === '') errors.push('lastNameMissing')
    if (row.email === '' || !isValidEmail(row.email)) errors.push('invalidEmail')
    else if (claimed.has(row.email)) errors.push('duplicateEmail')
    else claimed.add(row.email)
    return { ...row, errors }
  })
}

export function isSendable(row: BulkInviteRow): boolean {
  return row.errors.length === 0
}

export function isEmailError(error: BulkInviteRowError): boolean {
  return error === 'invalidEmail' || error === 'duplicateEmail'
}
