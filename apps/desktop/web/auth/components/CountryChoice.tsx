import { useTranslation } from 'react-i18next'
import type { SignUpCountry } from '../pages/authSettings'

/** A country of the country list: its flag (a globe for "Other") and its name. */
export function CountryChoice({ country }: { country: SignUpCountry }) {
  const { t } = useTranslation()
  return (
    <span className="flex items-center gap-2">
      {country.flagUrl === '' ? (
        <span aria-hidden>🌐</span>
      ) : (
        <img
          src={country.flagUrl}
          alt={t('auth.countryFlag', { country: country.name })}
          className="h-3.5 w-5 object-cover"
        />
      )}
      {country.name}
    </span>
  )
}
