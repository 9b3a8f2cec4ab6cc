import { CheckIcon } from 'lucide-react'
import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { CountryChoice, signUpCountries } from '../../auth'
import type { User } from '../../core/records'
import { Button, Input, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Spinner } from '../../ui'
import { PasswordField } from './PasswordField'

export interface AccountTabProps {
  user: User
  onChangePassword?: (current: string, next: string) => Promise<void>
  onUpdateLocation?: (location: string) => Promise<void>
}

// The shell's handlers have already turned a server's refusal into its text.
function failureText(error: unknown, fallback: string): string {
  return error instanceof Error ? error.message : fallback
}

const labelClass = 'text-xs font-semibold tracking-wide text-muted-foreground uppercase'

/** The user's name and address (read only), their country, and the password change. */
export function AccountTab({ user, onChangePassword, onUpdateLocation }: AccountTabProps) {
  const { t } = useTranslation()
  const storedLocation = user.location ?? ''
  const [location, setLocation] = useState(storedLocation)
  const [savingLocation, setSavingLocation] = useState(false)
  const [current, setCurrent] = useState('')
  const [next, setNext] = useState('')
  const [confirmation, setConfirmation] = useState('')
  const [changing, setChanging] = useState(false)

  const locationChanged = location !== storedLocation
  const mismatch = confirmation !== '' && confirmation !== next
  const canSubmit = current !== '' && next !== '' && confirmation !== '' && !mismatch && !changing

  const saveLocation = async () => {
    if (!onUpdateLocation || !locationChanged) return
    setSavingLocation(true)
    try {
      await onUpdateLocation(location)
      toast.success(t('settings.locationUpdated'))
    } catch (error) {
      toast.error(failureText(error, t('settings.locationUpdateFailed')))
    } finally {
      setSavingLocation(false)
    }
  }

  const submit = async (event: FormEvent) => {
    event.preventDefault()
    if (!canSubmit || !onChangePassword) return
    setChanging(true)
    try {
      await onChangePassword(current, next)
      toast.success(t('settings.passwordChanged'))
      setCurrent('')
      setNext('')
      setConfirmation('')
    } catch (error) {
      toast.error(failureText(error, t('settings.passwordChangeFailed')))
    } finally {
      setChanging(false)
    }
  }

  return (
    <div className="flex flex-col gap-6">
      <div>
        <h3 className="text-lg font-semibold">{t('settings.profileTitle')}</h3>
        <p className="text-sm text-muted-foreground">{t('settings.profileDescription')}</p>
      </div>
      <div className="grid gap-4 sm:grid-cols-2">
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="settings-first-name" className={labelClass}>
            {t('auth.firstName')}
          </Label>
          <Input id="settings-first-name" disabled value={user.name.firstName ?? ''} readOnly />
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="settings-last-name" className={labelClass}>
            {t('auth.lastName')}
          </Label>
          <Input id="settings-last-name" disabled value={user.name.lastName ?? ''} readOnly />
        </div>
      </div>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="settings-email" className={labelClass}>
          {t('auth.emailAddress')}
        </Label>
        <Input id="settings-email" disabled value={user.email} readOnly />
      </div>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="settings-location" className={labelClass}>
          {t('profile.location')}
        </Label>
        <div className="flex items-center gap-2">
          <Select
            value={location === '' ? undefined : location}
            onValueChange={setLocation}
            disabled={!onUpdateLocation || savingLocation}
          >
            <SelectTrigger id="settings-location" className="flex-1">
              <SelectValue placeholder={t('auth.country')} />
            </SelectTrigger>
            <SelectContent position="popper" side="bottom">
              {signUpCountries.map((country) => (
                <SelectItem key={country.code} value={country.code}>
                  <CountryChoice country={country} />
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          {locationChanged && (
            <Button size="sm" disabled={savingLocation} onClick={() => void saveLocation()}>
              {savingLocation ? <Spinner className="size-4 text-current" /> : <CheckIcon aria-hidden="true" />}
              {t('common.save')}
            </Button>
          )}
        </div>
      </div>
      <form className="flex flex-col gap-4 border-t border-border pt-6" onSubmit={(event) => void submit(event)}>
        <div>
          <h3 className="text-lg font-semibold">{t('settings.changePassword')}</h3>
          <p className="text-sm text-muted-foreground">{t('settings.changePasswordDescription')}</p>
        </div>
        {/* Lets password managers pair the new password with the account. */}
        <input
          type="text"
          autoComplete="username"
          value={user.email}
          readOnly
          hidden
          tabIndex={-1}
          aria-hidden="true"
        />
        <PasswordField
          id="settings-current-password"
          label={t('settings.currentPassword')}
          placeholder={t('settings.currentPasswordPlaceholder')}
          autoComplete="current-password"
          value={current}
          onChange={setCurrent}
        />
        <div className="grid items-end gap-4 sm:grid-cols-[1fr_1fr_auto]">
          <PasswordField
            id="settings-new-password"
            label={t('settings.newPassword')}
            placeholder={t('settings.newPasswordPlaceholder')}
            autoComplete="new-password"
            value={next}
            onChange={setNext}
          />
          <PasswordField
            id="settings-confirm-password"
            label={t('settings.confirmNewPassword')}
            placeholder={t('settings.confirmNewPasswordPlaceholder')}
            autoComplete="new-password"
            value={confirmation}
            onChange={setConfirmation}
          />
          <Button type="submit" disabled={!canSubmit} className="h-11">
            {changing && <Spinner className="size-4 text-current" />}
            {t('settings.changePassword')}
          </Button>
        </div>
        {mismatch && (
          <p role="alert" className="text-sm text-destructive">
            {t('settings.passwordMismatch')}
          </p>
        )}
      </form>
    </div>
  )
}
