import {
  AlertCircleIcon,
  AlertTriangleIcon,
  CheckCircle2Icon,
  DownloadIcon,
  FileSpreadsheetIcon,
  LoaderCircleIcon,
  UploadIcon,
} from 'lucide-react'
import { useEffect, useRef, useState, type DragEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Student, StudentInviteResponse, StudentInviteStatus } from '../../core/records'
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogTitle,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
} from '../../ui'
import type { InviteStudents } from '../api/peopleApi'
import { BulkInviteFileTooLargeError, isSpreadsheetName, readBulkInviteFile } from './bulkInviteFile'
import {
  isEmailError,
  isSendable,
  maxBulkInviteRows,
  validateBulkInviteRows,
  type BulkInviteRow,
  type BulkInviteRowError,
} from './bulkInviteRows'
import { downloadBulkInviteTemplate } from './bulkInviteTemplate'
import { saveErrorKey } from '../../core/host'

export type BulkInviteStep = 'upload' | 'preview' | 'results'

export interface BulkInviteDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  onInvite: InviteStudents
  onStudentsAdded: (students: Student[]) => void
}

type InviteResult = StudentInviteResponse['results'][number]

const rowErrorKeys = {
  firstNameMissing: 'folder.share.bulkInviteErrorFirstNameMissing',
  lastNameMissing: 'folder.share.bulkInviteErrorLastNameMissing',
  invalidEmail: 'folder.share.bulkInviteErrorInvalidEmail',
  duplicateEmail: 'folder.share.bulkInviteErrorDuplicateEmail',
} as const satisfies Record<BulkInviteRowError, string>

const resultKeys = {
  invited: 'folder.share.bulkInviteResultInvited',
  already_in_org: 'folder.share.bulkInviteResultAlreadyInOrg',
  error: 'folder.share.bulkInviteResultError',
  unknown: 'folder.share.bulkInviteResultUnknown',
} as const satisfies Record<StudentInviteStatus, string>

function ResultIcon({ status }: { status: StudentInviteStatus }) {
  if (status === 'invited' || status === 'already_in_org')
    return <CheckCircle2Icon className="size-4 text-status-success" aria-hidden="true" />
  if (status === 'error') return <AlertCircleIcon className="size-4 text-destructive" aria-hidden="true" />
  return <AlertTriangleIcon className="size-4 text-status-warning" aria-hidden="true" />
}

function Cell({ text, flagged }: { text: string; flagged: boolean }) {
  return <TableCell className={cn(flagged && 'text-destructive italic')}>{text === '' ? '—' : text}</TableCell>
}

export function BulkInviteDialog({ open, onOpenChange, onInvite, onStudentsAdded }: BulkInviteDialogProps) {
  const { t } = useTranslation()
  const [step, setStep] = useState<BulkInviteStep>('upload')
  const [rows, setRows] = useState<BulkInviteRow[]>([])
  const [results, setResults] = useState<InviteResult[]>([])
  const [sending, setSending] = useState(false)
  const [error, setError] = useState<string | null>(null)
  const [dragOver, setDragOver] = useState(false)
  const fileInput = useRef<HTMLInputElement>(null)
  // Moves on at every close, so work begun before it never lands in a later opening.
  const opening = useRef(0)

  useEffect(() => {
    if (open) return
    opening.current += 1
    setStep('upload')
    setRows([])
    setResults([])
    setSending(false)
    setError(null)
    setDragOver(false)
  }, [open])

  const validRows = rows.filter(isSendable)
  const skipped = rows.length - validRows.length

  const acceptFile = async (file: File | undefined) => {
    if (!file) return
    if (!isSpreadsheetName(file.name)) {
      setError(t('folder.share.bulkInviteParseError'))
      return
    }
    const current = opening.current
    setError(null)
    let problem: string | null = null
    let read: BulkInviteRow[] = []
    try {
      const candidates = await readBulkInviteFile(file)
      if (candidates.length === 0) problem = t('folder.share.bulkInviteParseEmpty')
      else if (candidates.length > maxBulkInviteRows)
        problem = t('folder.share.bulkInviteTooManyRows', { max: maxBulkInviteRows })
      else read = validateBulkInviteRows(candidates)
    } catch (reason) {
      problem =
        reason instanceof BulkInviteFileTooLargeError
          ? t('folder.share.bulkInviteFileTooLarge', { size: '1 MB' })
          : t('folder.share.bulkInviteParseError')
    }
    if (current !== opening.current) return
    if (problem !== null) {
      setError(problem)
      return
    }
    setRows(read)
    setStep('preview')
  }

  const send = async () => {
    const current = opening.current
    setSending(true)
    try {
      const answer = await onInvite({
        students: validRows.map(({ email, firstName, lastName }) => ({ email, firstName, lastName })),
      })
      const invited = answer.results.flatMap((result) => (result.status === 'invited' ? [result.student] : []))
      // People invited count even when the dialog was closed meanwhile; its results do not.
      if (invited.length > 0) onStudentsAdded(invited)
      if (current !== opening.current) return
      setResults(answer.results)
      setStep('results')
    } catch {
      if (current === opening.current) toast.error(t('folder.share.inviteError'))
    } finally {
      if (current === opening.current) setSending(false)
    }
  }

  const downloadTemplate = async () => {
    try {
      await downloadBulkInviteTemplate()
    } catch (reason) {
      toast.error(t(saveErrorKey(reason, 'folder.share.bulkInviteTemplateError')))
    }
  }

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault()
    setDragOver(false)
    void acceptFile(event.dataTransfer.files[0])
  }

  const invitedCount = results.filter((result) => result.status === 'invited').length

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="p-5 sm:max-w-lg sm:p-8">
        <div className="flex items-center gap-4">
          <div className="shrink-0 rounded-xl bg-primary/20 p-3" aria-hidden="true">
            <FileSpreadsheetIcon className="size-5 text-primary" aria-hidden="true" />
          </div>
          <DialogTitle>{t('folder.share.bulkInviteTitle')}</DialogTitle>
        </div>

        {step === 'upload' && (
          <div className="flex flex-col gap-4">
            <DialogDescription>{t('folder.share.bulkInviteStep1Description')}</DialogDescription>
            <Button type="button" variant="link" className="self-start px-0" onClick={() => void downloadTemplate()}>
              <DownloadIcon aria-hidden="true" />
              {t('folder.share.bulkInviteDownloadTemplate')}
            </Button>
            <div
              data-testid="bulk-invite-dropzone"
              data-drag-over={dragOver || undefined}
              className={cn(
                'flex flex-col items-center gap-3 rounded-lg border-2 border-dashed border-border p-6 text-center text-sm text-muted-foreground',
                dragOver && 'border-primary bg-primary/5',
              )}
              onDragOver={(event) => {
                event.preventDefault()
                setDragOver(true)
              }}
              onDragLeave={() => setDragOver(false)}
              onDrop={onDrop}
            >
              <UploadIcon className="size-6" aria-hidden="true" />
              <span>{t('folder.share.bulkInviteDropzoneText')}</span>
              <Button type="button" variant="outline" size="sm" onClick={() => fileInput.current?.click()}>
                {t('folder.share.bulkInviteBrowse')}
              </Button>
              <input
                ref={fileInput}
                type="file"
                accept=".xlsx,.xls"
                aria-label={t('folder.share.bulkInviteUploadLabel')}
                className="sr-only"
                tabIndex={-1}
                onChange={(event) => {
                  const file = event.target.files?.[0]
                  // Emptied at once, so the same file can be chosen again.
                  event.target.value = ''
                  void acceptFile(file)
                }}
              />
            </div>
            {error && (
              <p role="alert" className="flex items-center gap-2 text-sm text-destructive">
                <AlertCircleIcon className="size-4 shrink-0" aria-hidden="true" />
                {error}
              </p>
            )}
          </div>
        )}

        {step === 'preview' && (
          <div className="flex flex-col gap-4">
            <div className="flex items-center justify-between gap-3 text-sm">
              <span className="font-medium">
                {t('folder.share.bulkInvitePreviewCount', { count: validRows.length })}
              </span>
              {skipped > 0 && (
                <span className="flex items-center gap-1 text-status-warning">
                  <AlertTriangleIcon className="size-4" aria-hidden="true" />
                  {t('folder.share.bulkInviteSkippedCount', { count: skipped })}
                </span>
              )}
            </div>
            <div className="max-h-64 overflow-y-auto rounded-md border border-border">
              <Table>
                <TableHeader className="sticky top-0 bg-card">
                  <TableRow>
                    <TableHead>#</TableHead>
                    <TableHead>{t('folder.share.inviteFirstName')}</TableHead>
                    <TableHead>{t('folder.share.inviteLastName')}</TableHead>
                    <TableHead>{t('folder.share.inviteEmail')}</TableHead>
                    <TableHead className="w-8" />
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {rows.map((row) => (
                    <TableRow key={row.rowIndex} className={cn(row.errors.length > 0 && 'bg-status-warning-subtle')}>
                      <TableCell>{row.rowIndex}</TableCell>
                      <Cell text={row.firstName} flagged={row.errors.includes('firstNameMissing')} />
                      <Cell text={row.lastName} flagged={row.errors.includes('lastNameMissing')} />
                      <Cell text={row.email} flagged={row.errors.some(isEmailError)} />
                      <TableCell>
                        {row.errors.length > 0 && (
                          <AlertTriangleIcon
                            role="img"
                            className="size-4 text-status-warning"
                            aria-label={row.errors.map((rowError) => t(rowErrorKeys[rowError])).join(', ')}
                          />
                        )}
                      </TableCell>
                    </TableRow>
                  ))}
                </TableBody>
              </Table>
            </div>
            {skipped > 0 && <p className="text-xs text-muted-foreground">{t('folder.share.bulkInviteSkippedNote')}</p>}
            <div className="flex gap-3">
              <Button
                type="button"
                variant="outline"
                size="lg"
                className="flex-1"
                disabled={sending}
                onClick={() => setStep('upload')}
              >
                {t('folder.share.cancel')}
              </Button>
              <Button
                type="button"
                size="lg"
                className="flex-1"
                disabled={sending || validRows.length === 0}
                aria-busy={sending}
                onClick={() => void send()}
              >
                {sending ? (
                  <>
                    <LoaderCircleIcon className="size-4 animate-spin" aria-hidden="true" />
                    {t('folder.share.bulkInviteSending')}
                  </>
                ) : (
                  t('folder.share.bulkInviteSend', { count: validRows.length })
                )}
              </Button>
            </div>
          </div>
        )}

        {step === 'results' && (
          <div className="flex flex-col gap-4">
            <p className="text-sm font-medium">{t('folder.share.bulkInviteSuccessCount', { count: invitedCount })}</p>
            <div className="max-h-72 overflow-y-auto rounded-md border border-border">
              <Table>
                <TableHeader className="sticky top-0 bg-card">
                  <TableRow>
                    <TableHead>{t('folder.share.inviteEmail')}</TableHead>
                    <TableHead>{t('folder.share.bulkInviteResultStatus')}</TableHead>
                    <TableHead className="w-8" />
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {results.map((result, index) => (
                    <TableRow key={`${index}-${result.email}`}>
                      <TableCell>{result.email}</TableCell>
                      <TableCell>{t(resultKeys[result.status])}</TableCell>
                      <TableCell>
                        <ResultIcon status={result.status} />
                      </TableCell>
                    </TableRow>
                  ))}
                </TableBody>
              </Table>
            </div>
            <Button type="button" size="lg" onClick={() => onOpenChange(false)}>
              {t('folder.share.bulkInviteDone')}
            </Button>
          </div>
        )}
      </DialogContent>
    </Dialog>
  )
}
