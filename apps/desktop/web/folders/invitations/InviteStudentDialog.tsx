import { UserPlusIcon } from 'lucide-react'
import { useEffect, useId, useRef, useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Student } from '../../core/records'
import { FormDialog, Input, isValidEmail, Label, normalizeEmail, parseContact } from '../../ui'
import type { InviteStudents } from '../api/peopleApi'

export interface InviteStudentDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  /** The picker's search text, read into the fields on opening. */
  initialQuery: string
  onInvite: InviteStudents
  onInvited: (student: Student) => void
  onAlreadyInOrg: () => void
}

const noContact = { firstName: '', lastName: '', email: '' }

export function InviteStudentDialog({
  open,
  onOpenChange,
  initialQuery,
  onInvite,
  onInvited,
  onAlreadyInOrg,
}: InviteStudentDialogProps) {
  const { t } = useTranslation()
  const id = useId()
  const [fields, setFields] = useState(noContact)
  const [error, setError] = useState<string | null>(null)
  const [sending, setSending] = useState(false)
  const sendingRef = useRef(false)
  const queryRef = useRef(initialQuery)
  queryRef.current = initialQuery

  useEffect(() => {
    if (!open) return
    setFields(parseContact(queryRef.current))
    setError(null)
  }, [open])

  const firstName = fields.firstName.trim()
  const lastName = fields.lastName.trim()
  const email = normalizeEmail(fields.email)
  const ready = firstName !== '' && lastName !== '' && isValidEmail(email)

  const finish = () => {
    setFields(noContact)
    onOpenChange(false)
  }

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    // This dialog opens from inside other forms: its submit must not reach them.
    event.stopPropagation()
    if (sendingRef.current || !ready) return
    sendingRef.current = true
    setSending(true)
    setError(null)
    try {
      const answer = await onInvite({ students: [{ email, firstName, lastName }] })
      const first = answer.results[0]
      if (first?.status === 'invited') {
        onInvited(first.student)
        toast.success(t('folder.share.inviteSuccess', { name: `${first.student.firstName} ${first.student.lastName}` }))
        finish()
      } else if (first?.status === 'already_in_org') {
        onAlreadyInOrg()
        toast.info(t('folder.share.inviteAlreadyInOrg'))
        finish()
      } else {
        setError(t('folder.share.inviteError'))
      }
    } catch {
      setError(t('folder.share.inviteError'))
    } finally {
      sendingRef.current = false
      setSending(false)
    }
  }

  const field = (name: keyof typeof noContact, label: string, type = 'text', autoFocus = false) => (
    <div className="flex flex-col gap-2">
      <Label htmlFor={`${id}-${name}`}>{label}</Label>
      <Input
        id={`${id}-${name}`}
        type={type}
        required
        autoFocus={autoFocus}
        disabled={sending}
        value={fields[name]}
        onChange={(event) => setFields((current) => ({ ...current, [name]: event.target.value }))}
      />
    </div>
  )

  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={UserPlusIcon}
      title={t('folder.share.inviteTitle')}
      onSubmit={(event) => void submit(event)}
      submitLabel={t('folder.share.inviteSend')}
      cancelLabel={t('folder.share.cancel')}
      submitDisabled={!ready}
      loading={sending}
      loadingLabel={t('folder.share.inviting')}
      maxWidth="sm:max-w-sm"
    >
      {field('firstName', t('folder.share.inviteFirstName'), 'text', true)}
      {field('lastName', t('folder.share.inviteLastName'))}
      {field('email', t('folder.share.inviteEmail'), 'email')}
      {error && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
    </FormDialog>
  )
}
