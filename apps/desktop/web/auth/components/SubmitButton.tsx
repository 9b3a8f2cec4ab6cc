import { type AnyFormApi, useSelector } from '@tanstack/react-form'
import { Button } from '../../ui'

/** The form's submit button: off while the form can't be sent, busy while it is being sent. */
export function SubmitButton({
  form,
  isLoading,
  label,
  busyLabel,
}: {
  form: Pick<AnyFormApi, 'store'>
  isLoading: boolean
  label: string
  busyLabel: string
}) {
  const canSubmit = useSelector(form.store, (state) => state.canSubmit)
  const isSubmitting = useSelector(form.store, (state) => state.isSubmitting)
  const busy = isSubmitting || isLoading
  return (
    <Button type="submit" size="lg" className="w-full" disabled={!canSubmit || busy} aria-busy={busy}>
      {busy ? busyLabel : label}
    </Button>
  )
}
